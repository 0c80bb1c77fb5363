#pragma once

// Checks that the proxy tests and the typed-listener tests share: both kinds of Java object
// must serve Java callers the same way.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "storelayer/platform/java/Java.h"

namespace store::testing {

using Events = std::vector<std::pair<std::int32_t, std::optional<std::string>>>;

// What `fireFromThreads(listener, threads, perThread)` sends: from Java thread N, `perThread`
// events (N, "tN"), each handled on the Java thread that sent it, never on this one.
inline void ExpectEventsFromThreads(const Events& events,
                                    const std::vector<std::thread::id>& handlerThreads, int threads,
                                    int perThread) {
    ASSERT_EQ(events.size(),
              static_cast<std::size_t>(threads) * static_cast<std::size_t>(perThread));
    std::vector<int> counts(static_cast<std::size_t>(threads));
    for (const auto& [code, text] : events) {
        ASSERT_GE(code, 0);
        ASSERT_LT(code, threads);
        EXPECT_EQ(text, "t" + std::to_string(code));
        ++counts[static_cast<std::size_t>(code)];
    }
    for (int n : counts) EXPECT_EQ(n, perThread);
    for (const auto& id : handlerThreads) EXPECT_NE(id, std::this_thread::get_id());
}

// `listener` throws for a negative code ("negative code 负 <code>"): a Java caller of
// `source` catches it as a NativeException, and one who does not lets it come back to C++.
inline void ExpectCppExceptionsReachJava(const JClassRef& source,
                                         const std::shared_ptr<JInterfaceProxy>& listener) {
    const JObjectRef thrown = source.CallStatic<JObjectRef>("fireCatching", {listener, -3});
    ASSERT_FALSE(thrown.IsNone());
    EXPECT_EQ(thrown.ClassName(), "com.storelayer.bridge.NativeException");
    EXPECT_EQ(thrown.Call<std::optional<std::string>>("getMessage"), "negative code 负 -3");
    try {
        source.CallStatic("fire", {listener, std::int32_t{-4}, "x"});
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "com.storelayer.bridge.NativeException");
        EXPECT_EQ(error.JavaMessage(), "negative code 负 -4");
    }
}

}  // namespace store::testing
