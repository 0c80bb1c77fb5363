#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

class JavaThreadsTest : public JvmTest {};

TEST_F(JavaThreadsTest, RoundTripsAHundredThousandElementsWithoutFillingTheLocalTable) {
    // Every call on this native thread would leave locals behind if the bridge leaked any;
    // 100,000 of them overflow any local table and -Xcheck:jni reports it.
    constexpr std::int32_t kLength = 100000;
    const JClassRef array("java.lang.reflect.Array");
    const JObjectRef ints =
        array.CallStatic<JObjectRef>("newInstance", {JClassRef("java.lang.Integer"), kLength});
    std::thread([&] {
        for (std::int32_t i = 0; i < kLength; ++i) {
            array.CallStatic(
                "set", {ints, i,
                        JClassRef("java.lang.Integer").CallStatic<JObjectRef>("valueOf", {i * 3})});
        }
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kLength; ++i) {
            sum += array.CallStatic<std::int32_t>("get", {ints, i});  // unboxed from Object
        }
        EXPECT_EQ(sum, 3LL * kLength * (kLength - 1) / 2);
    }).join();
    EXPECT_EQ(array.CallStatic<std::int32_t>("getLength", {ints}), kLength);
}

// A proxy whose interface does not exist: making its Java object throws.
class MissingInterfaceProxy : public JInterfaceProxy {
  public:
    MissingInterfaceProxy() : JInterfaceProxy("com.storelayer.test.NoSuchInterface") {}
};

TEST_F(JavaThreadsTest, AnArgumentThatFailsToConvertFreesTheLocalsOfTheOnesBefore) {
    // Each call makes a local for its text before the proxy fails; on a native thread
    // nothing else frees it, and -Xcheck:jni reports the overflowing local table.
    const JClassRef cls("java.lang.String");
    const auto proxy = std::make_shared<MissingInterfaceProxy>();
    std::thread([&] {
        for (int i = 0; i < 200; ++i) {
            EXPECT_THROW(cls.CallStatic<JObjectRef>("valueOf", {"text", proxy}), JavaError);
        }
    }).join();
}

TEST_F(JavaThreadsTest, ANativeThreadAttachesUnderItsNameAndDetachesWhenItEnds) {
    const JClassRef events("com.storelayer.test.Events");
    bool seenWhileRunning = false;
    std::optional<std::string> javaName;
    std::thread([&] {
        pthread_setname_np(pthread_self(), "bridge-worker");
        javaName = JClassRef("java.lang.Thread")
                       .CallStatic<JObjectRef>("currentThread")
                       .Call<std::optional<std::string>>("getName");
        seenWhileRunning = events.CallStatic<bool>("threadAlive", {"bridge-worker"});
        EXPECT_TRUE(JClassRef("java.lang.Thread")
                        .CallStatic<JObjectRef>("currentThread")
                        .Call<bool>("isDaemon"));
    }).join();
    EXPECT_EQ(javaName, "bridge-worker");
    EXPECT_TRUE(seenWhileRunning);
    EXPECT_FALSE(events.CallStatic<bool>("threadAlive", {"bridge-worker"}));
}

// A thread its owner attaches, detaches and attaches again: the bridge asks the JVM each
// time, so it never uses the environment of the first attachment; once the thread is declared
// to stay attached, the bridge keeps its environment.
TEST_F(JavaThreadsTest, AThreadAttachedByItsOwnerIsAskedEachTimeUntilItStaysAttached) {
    JavaVM* vm = desktop::EmbeddedJvm::Start();
    const JClassRef events("com.storelayer.test.Events");
    const auto current = [vm] {
        void* env = nullptr;
        EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
        return java::detail::HookedEnv(static_cast<JNIEnv*>(env));
    };
    std::thread([&] {
        pthread_setname_np(pthread_self(), "owned-worker");
        EXPECT_THROW(java::ThreadStaysAttached(), JavaError);  // not attached yet
        for (int round = 0; round < 3; ++round) {
            JNIEnv* jvmEnv = nullptr;
            JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("owned-worker"), nullptr};
            ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&jvmEnv), &args), JNI_OK);
            EXPECT_EQ(java::Env(), current());
            EXPECT_TRUE(events.CallStatic<bool>("threadAlive", {"owned-worker"}));
            ASSERT_EQ(vm->DetachCurrentThread(), JNI_OK);
        }
        JNIEnv* jvmEnv = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&jvmEnv), nullptr), JNI_OK);
        java::ThreadStaysAttached();
        JNIEnv* kept = java::Env();
        EXPECT_EQ(kept, current());
        EXPECT_EQ(java::Env(), kept);
        EXPECT_TRUE(JClassRef("java.lang.Thread").CallStatic<JObjectRef>("currentThread"));
        ASSERT_EQ(vm->DetachCurrentThread(), JNI_OK);  // its owner's call, at its end
    }).join();
    EXPECT_FALSE(events.CallStatic<bool>("threadAlive", {"owned-worker"}));
}

TEST_F(JavaThreadsTest, ManyNativeThreadsCallThroughTheSharedMethodCacheAtOnce) {
    const JObjectRef overloads = JObjectRef::New("com.storelayer.test.Overloads", {100});
    const JClassRef cls("com.storelayer.test.Overloads");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (std::int32_t i = 0; i < 2000; ++i) {
                if (overloads.Call<std::int32_t>("add", {i, t}) != 100 + i + t) ++wrong;
                if (cls.CallStatic<std::int32_t>("twice", {i}) != 2 * i) ++wrong;
                const char* expected = i % 2 == 0 ? "long" : "String";
                const auto picked =
                    i % 2 == 0
                        ? overloads.Call<std::optional<std::string>>("pick", {std::int64_t{i}})
                        : overloads.Call<std::optional<std::string>>("pick", {"text"});
                if (picked != expected) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A thread's front of the method cache goes with the thread's own objects; what the thread
// calls by name after that (a destructor of an object made earlier) takes the general way.
struct CallsAtThreadEnd {
    const JObjectRef* target = nullptr;
    std::vector<std::int32_t>* sums = nullptr;
    ~CallsAtThreadEnd() {
        for (std::int32_t i = 0; i < 3; ++i)
            sums->push_back(target->Call<std::int32_t>("add", {i, 1}));
    }
};
thread_local CallsAtThreadEnd callsAtThreadEnd;

TEST_F(JavaThreadsTest, CallsByNameStillWorkWhileTheThreadEnds) {
    const JObjectRef overloads = JObjectRef::New("com.storelayer.test.Overloads", {100});
    std::vector<std::int32_t> sums;
    std::thread([&] {
        callsAtThreadEnd.target = &overloads;  // made first, so destroyed after the front
        callsAtThreadEnd.sums = &sums;
        for (std::int32_t i = 0; i < 3; ++i)
            sums.push_back(overloads.Call<std::int32_t>("add", {i, 1}));
    }).join();
    EXPECT_EQ(sums, (std::vector<std::int32_t>{101, 102, 103, 101, 102, 103}));
}

TEST_F(JavaThreadsTest, HandlesAreReleasedFromThreadsThatNeverUsedJava) {
    JObjectRef list = JObjectRef::New("java.util.ArrayList");
    const JObjectRef other = list;
    std::thread([moved = std::move(list)]() mutable { moved.Reset(); }).join();
    EXPECT_EQ(other.Call<std::int32_t>("size"), 0);
}

}  // namespace
}  // namespace store
