#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

constexpr const char* kClass = "com.storelayer.test.ReturnTypes";

class JniDispatchTest : public JvmTest {
  protected:
    JObjectRef object_ = JObjectRef::New(kClass);
    JClassRef class_{kClass};
};

// `method(arg)` as R on every way of calling, instance and static ("s" + method), in this
// order: by name twice (the first call chooses the method, the repeat takes the quick way)
// and prepared.
template <class R>
std::vector<std::function<R()>> EveryPath(const JObjectRef& object, const JClassRef& cls,
                                          const std::string& method, std::int32_t arg) {
    const std::string statik = "s" + method;
    const std::function<R()> byName = [&object, method, arg] {
        return object.Call<R>(method, {arg});
    };
    const std::function<R()> staticByName = [&cls, statik, arg] {
        return cls.CallStatic<R>(statik, {arg});
    };
    return {byName,
            staticByName,
            byName,
            staticByName,
            [&object, method, arg] {
                return PreparedCall<R(std::int32_t)>(kClass, method)(object, arg);
            },
            [statik, arg] { return PreparedStaticCall<R(std::int32_t)>(kClass, statik)(arg); }};
}

constexpr const char* kPaths[] = {"by name",        "static by name",
                                  "by name, quick", "static by name, quick",
                                  "prepared",       "static prepared"};

template <class R>
void ExpectOnEveryPath(const JObjectRef& object, const JClassRef& cls, const std::string& method,
                       std::int32_t arg, const R& expected) {
    const auto paths = EveryPath<R>(object, cls, method, arg);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i](), expected) << method << "(" << arg << ") " << kPaths[i];
    }
}

TEST_F(JniDispatchTest, EveryJavaResultTypeReachesItsOwnEntryOnEveryPath) {
    // Taken as they are.
    ExpectOnEveryPath<std::int32_t>(object_, class_, "anInt", 21, 42);
    ExpectOnEveryPath<std::int64_t>(object_, class_, "aLong", 3, std::int64_t{12'000'000'000});
    ExpectOnEveryPath<float>(object_, class_, "aFloat", 3, 3.5f);
    ExpectOnEveryPath<double>(object_, class_, "aDouble", 3, 3.25);
    ExpectOnEveryPath<bool>(object_, class_, "yes", 1, true);
    ExpectOnEveryPath<bool>(object_, class_, "yes", -1, false);
    // Converted: the smaller integral types keep their sign (char has none), the primitives
    // widen to the kind asked for, a box is unboxed.
    ExpectOnEveryPath<std::int32_t>(object_, class_, "aByte", 200, -56);
    ExpectOnEveryPath<std::int32_t>(object_, class_, "aChar", -1, 65535);
    ExpectOnEveryPath<std::int32_t>(object_, class_, "aShort", 40000, -25536);
    ExpectOnEveryPath<std::int64_t>(object_, class_, "anInt", -21, -42);
    ExpectOnEveryPath<double>(object_, class_, "aLong", 3, 12e9);
    ExpectOnEveryPath<double>(object_, class_, "aFloat", 3, 3.5);
    ExpectOnEveryPath<std::int64_t>(object_, class_, "aByte", -3, -3);
    ExpectOnEveryPath<std::int32_t>(object_, class_, "boxed", 9, 9);
    ExpectOnEveryPath<Text>(object_, class_, "text", 7, Text("t7"));
    for (const auto& path : EveryPath<JObjectRef>(object_, class_, "boxed", 5)) {
        const JObjectRef box = path();
        EXPECT_EQ(box.ClassName(), "java.lang.Integer");
        EXPECT_EQ(box.Call<std::int32_t>("intValue"), 5);
    }
}

TEST_F(JniDispatchTest, VoidCallsRunOnceAndUnwantedResultsAreDropped) {
    const auto received = [&] { return class_.GetStaticInt("received"); };
    const std::int32_t before = received();
    for (const auto& path : EveryPath<void>(object_, class_, "nothing", 1)) path();
    EXPECT_EQ(received(), before + 6);
    // Results of every type asked for as nothing: a primitive is dropped, a reference freed.
    for (const char* method : {"yes", "aByte", "aChar", "aShort", "anInt", "aLong", "aFloat",
                               "aDouble", "text", "boxed"}) {
        for (const auto& path : EveryPath<void>(object_, class_, method, 1)) path();
    }
    EXPECT_EQ(received(), before + 6);
}

}  // namespace
}  // namespace store
