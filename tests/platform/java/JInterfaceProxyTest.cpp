/*
 * Passes C++ listeners to Java test classes, which call them back, and checks what arrives on each
 * side. A listener binds Java method names to its member functions in its constructor; its Java
 * object is made when JavaObject is called or the listener is passed to Java, and that object then
 * shares ownership of it. The tests cover argument conversion, refused bindings and calls,
 * exceptions, concurrent calls and the release of a listener once Java has collected its object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ListenerChecks.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

// Stores what each callback received for the tests to read. The mutex guards events and threads,
// which several Java threads may fill at once; the other handlers take no lock and so must not run
// concurrently.
class RecordingListener : public JInterfaceProxy {
  public:
    RecordingListener() : JInterfaceProxy("com.storelayer.test.Listener") {
        // The handler's parameter types form the signature looked up in the interface: int32_t
        // stands for int and Text for a String that may be null.
        Bind("onEvent", &RecordingListener::OnEvent);
        Bind("onFlag", &RecordingListener::OnFlag);
        Bind("onObject", &RecordingListener::OnObject);
        Bind("onLong", &RecordingListener::OnLong);
        Bind("onWide", &RecordingListener::OnWide);
    }

    void OnEvent(std::int32_t code, Text text) {
        // Thrown before the lock and the push, so a refused event leaves both lists as they were.
        if (code < 0) throw std::runtime_error("negative code 负 " + std::to_string(code));
        std::lock_guard lock(mutex);
        events.emplace_back(code, std::move(text));
        // Pushed under the same lock as the event, so one index in both lists means one call.
        threads.push_back(std::this_thread::get_id());
    }
    void OnFlag(bool flag) { lastFlag = flag; }
    void OnObject(JObjectRef value) { lastObject = std::move(value); }
    void OnLong(std::int64_t value) { lastLong = value; }
    void OnWide(std::int32_t a, Text b, std::int64_t c, float d, double e, bool f, JObjectRef g,
                std::int32_t h, std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t l,
                std::int32_t m, std::int32_t n, Text o, std::int64_t p) {
        // Joins all sixteen arguments so that a single comparison shows any that is shifted or
        // misread. The double is reduced to a range check that prints 1 or 0, because to_string
        // would write a value near 1e300 with about 300 digits.
        wide = std::to_string(a) + "," + b.value_or("null") + "," + std::to_string(c) + "," +
               std::to_string(d) + "," + std::to_string(e > 9.9e299 && e < 1.1e300) + "," +
               std::to_string(f) + "," + g.ClassName() + "," + std::to_string(h) + "," +
               std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k) + "," +
               std::to_string(l) + "," + std::to_string(m) + "," + std::to_string(n) + "," +
               o.value_or("null") + "," + std::to_string(p);
    }

    std::mutex mutex;
    std::vector<std::pair<std::int32_t, Text>> events;
    std::vector<std::thread::id> threads;
    bool lastFlag = false;
    std::int64_t lastLong = 0;
    JObjectRef lastObject;
    std::string wide;
};

class JInterfaceProxyTest : public JvmTest {
  protected:
    // Runs the collector and the cleaner until at most `count` proxies are alive (bounded).
    void CollectDownTo(std::size_t count) {
        // Gives up without failing after twenty seconds, so callers must check the count or a weak
        // pointer themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (JInterfaceProxy::LiveCount() > count &&
               std::chrono::steady_clock::now() < deadline) {
            events_.CallStatic("collect");
        }
    }

    JClassRef events_{"com.storelayer.test.Events"};
};

TEST_F(JInterfaceProxyTest, DispatchesJavaCallsWithConvertedArguments) {
    auto listener = std::make_shared<RecordingListener>();
    events_.CallStatic("fire", {listener, std::int32_t{7}, "seven 七"});
    // A null String must arrive as an empty optional, distinct from an empty text.
    events_.CallStatic("fire", {listener, std::int32_t{8}, JObjectRef()});
    // 1 << 40 needs more than 32 bits; cut down to an int it would be 0, which is also lastLong's
    // initial value, and the check below would fail.
    events_.CallStatic("sendFlagAndLong", {listener, true, std::int64_t{1} << 40});
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    events_.CallStatic("sendObject", {listener, list});
    ASSERT_EQ(listener->events.size(), 2u);
    EXPECT_EQ(listener->events[0], std::make_pair(std::int32_t{7}, Text("seven 七")));
    EXPECT_EQ(listener->events[1], std::make_pair(std::int32_t{8}, Text()));
    EXPECT_TRUE(listener->lastFlag);
    EXPECT_EQ(listener->lastLong, std::int64_t{1} << 40);
    EXPECT_TRUE(listener->lastObject.IsSameObject(list));
    // The list from the call before is still in lastObject, so finding none there shows that the
    // handler ran and received null.
    events_.CallStatic("sendObject", {listener, JObjectRef()});
    EXPECT_TRUE(listener->lastObject.IsNone());
    // Every kind at every position, up to the sixteenth.
    events_.CallStatic("sendWide", {listener, list});
    // The extremes are here on purpose to be read exactly: -1099511627776 is -(1 << 40),
    // -2147483648 the smallest int and 9223372036854775807 the largest long.
    EXPECT_EQ(listener->wide,
              "-7,b,-1099511627776,-0.500000,1,1,java.util.ArrayList,8,9,10,11,12,13,-2147483648,"
              "null,9223372036854775807");
}

TEST_F(JInterfaceProxyTest, AnswersObjectMethodsAndDefaultsForUnboundMethods) {
    auto listener = std::make_shared<RecordingListener>();
    EXPECT_EQ(events_.CallStatic<Text>("describe", {listener}),
              "0,false,null,true,false,true,true");
}

TEST_F(JInterfaceProxyTest, KeepsTheSameJavaObjectWhileJavaHoldsIt) {
    auto listener = std::make_shared<RecordingListener>();
    const JObjectRef first = listener->JavaObject();
    // While first refers to the Java object it cannot be collected, so a second request has to
    // return that same object.
    EXPECT_TRUE(listener->JavaObject().IsSameObject(first));
    // RecordingListener binds nothing to count, so the answer is the default for an int.
    EXPECT_EQ(first.Call<std::int32_t>("count"), 0);
}

TEST_F(JInterfaceProxyTest, RejectsBindingsTheInterfaceDoesNotHave) {
    class Misnamed : public JInterfaceProxy {
      public:
        Misnamed() : JInterfaceProxy("com.storelayer.test.Listener") {
            Bind("onEvnet", &Misnamed::Handle);
        }
        void Handle(std::int32_t, Text) {}
    };
    // Construction succeeds even with the misspelled name; the binding is checked against the
    // interface when the Java object is made.
    auto proxy = std::make_shared<Misnamed>();
    try {
        proxy->JavaObject();
        ADD_FAILURE() << "a binding without a Java method was accepted";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(), "no method onEvnet(int, text) in com.storelayer.test.Listener");
    }
}

TEST_F(JInterfaceProxyTest, TakesStringsAsObjects) {
    // Listener has no generated class, so the reflection proxy serves it, asked for one or not.
    class ObjectText : public JInterfaceProxy {
      public:
        explicit ObjectText(bool preferTyped) : JInterfaceProxy("com.storelayer.test.Listener") {
            if (preferTyped) PreferTypedClass();
            Bind("onEvent", &ObjectText::OnEvent);  // onEvent takes (int, String)
        }
        // Taking JObjectRef where Java declares String hands over the Java object itself, with no
        // conversion to C++ text.
        void OnEvent(std::int32_t code, JObjectRef text) {
            events.emplace_back(code, std::move(text));
        }
        std::vector<std::pair<std::int32_t, JObjectRef>> events;
    };
    for (bool preferTyped : {false, true}) {
        const char* which = preferTyped ? "typed class asked for" : "typed class not asked for";
        auto listener = std::make_shared<ObjectText>(preferTyped);
        events_.CallStatic("fire", {listener, std::int32_t{7}, "seven 七"});
        events_.CallStatic("fire", {listener, std::int32_t{8}, JObjectRef()});
        EXPECT_EQ(listener->JavaObject().ClassName().find("com.storelayer.bridge.Typed"),
                  std::string::npos);
        ASSERT_EQ(listener->events.size(), 2u) << which;
        EXPECT_EQ(listener->events[0].first, 7);
        // An assert, since the next two lines call methods on this object.
        ASSERT_FALSE(listener->events[0].second.IsNone()) << which;
        EXPECT_EQ(listener->events[0].second.ClassName(), "java.lang.String");
        EXPECT_EQ(listener->events[0].second.Call<Text>("toString"), "seven 七");
        EXPECT_EQ(listener->events[1].first, 8);
        EXPECT_TRUE(listener->events[1].second.IsNone());
    }
}

TEST_F(JInterfaceProxyTest, ServesManyJavaThreadsAtOnceOnTheirOwnThreads) {
    auto listener = std::make_shared<RecordingListener>();
    std::int32_t failures = 0;
    {
        java::JavaWait wait;  // fireFromThreads joins its threads before it returns
        failures = events_.CallStatic<std::int32_t>("fireFromThreads", {listener, 8, 500});
    }
    EXPECT_EQ(failures, 0);
    // The Java threads have been joined by now, so the lists can be read without the mutex.
    testing::ExpectEventsFromThreads(listener->events, listener->threads, 8, 500);
}

TEST_F(JInterfaceProxyTest, TurnsACppExceptionIntoAJavaExceptionForTheCaller) {
    auto listener = std::make_shared<RecordingListener>();
    testing::ExpectCppExceptionsReachJava(events_, listener);
}

// One wrong call: name tells the Java side which misuse to perform, and also labels the case when
// a check fails.
struct MisuseCase {
    const char* name;
    const char* message;  // the IllegalArgumentException's message
};

TEST_F(JInterfaceProxyTest, ACallThatDoesNotFitItsMethodIsThrownBackToTheJavaCaller) {
    // Each misuse once crashed the JVM or read a wrong value: an array element read past the
    // end with its exception pending, a box read as another (a Long for an int aborts under
    // -Xcheck:jni; a String read as an Integer gives its hash), a non-String read as text.
    const MisuseCase cases[] = {
        {"too few",
         "onEvent(int, text) of com.storelayer.test.Listener called with 1 argument, "
         "not 2"},
        {"no array",
         "onEvent(int, text) of com.storelayer.test.Listener called with 0 "
         "arguments, not 2"},
        {"too many",
         "onEvent(int, text) of com.storelayer.test.Listener called with 3 "
         "arguments, not 2"},
        {"Long for int",
         "onEvent(int, text) of com.storelayer.test.Listener: argument 0 is a "
         "java.lang.Long, not an int"},
        {"String for int",
         "onEvent(int, text) of com.storelayer.test.Listener: argument 0 is a "
         "java.lang.String, not an int"},
        {"null for int",
         "onEvent(int, text) of com.storelayer.test.Listener: argument 0 is "
         "null, not an int"},
        {"Integer for String",
         "onEvent(int, text) of com.storelayer.test.Listener: argument 1 "
         "is a java.lang.Integer, not a java.lang.String"},
        {"Integer for boolean",
         "onFlag(boolean) of com.storelayer.test.Listener: argument 0 is "
         "a java.lang.Integer, not a boolean"},
        {"Integer for long",
         "onLong(long) of com.storelayer.test.Listener: argument 0 is a "
         "java.lang.Integer, not a long"},
        {"foreign method",
         "java.lang.Runnable.run is not a method of "
         "com.storelayer.test.Listener"},
    };
    const JClassRef misuse("com.storelayer.test.Misuse");
    auto listener = std::make_shared<RecordingListener>();
    // One Java object serves every case, so a refused call must also leave it usable for the next.
    const JObjectRef object = listener->JavaObject();
    for (const auto& c : cases) {
        const JObjectRef thrown = misuse.CallStatic<JObjectRef>("run", {object, c.name});
        ASSERT_FALSE(thrown.IsNone()) << c.name << " was accepted";
        EXPECT_EQ(thrown.ClassName(), "java.lang.IllegalArgumentException") << c.name;
        EXPECT_EQ(thrown.Call<Text>("getMessage"), c.message) << c.name;
    }
    // The fields still have their initial values, which shows that the calls were refused before
    // any handler ran.
    EXPECT_TRUE(listener->events.empty());
    EXPECT_FALSE(listener->lastFlag);
    EXPECT_EQ(listener->lastLong, 0);
    // The same path with arguments that fit reaches the native method.
    EXPECT_TRUE(misuse.CallStatic<JObjectRef>("run", {object, "fits"}).IsNone());
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0], std::make_pair(std::int32_t{7}, Text("seven")));
}

TEST_F(JInterfaceProxyTest, FreesTheNativeProxyAfterJavaCollectsItsObject) {
    CollectDownTo(0);  // proxies of earlier tests
    const std::size_t before = JInterfaceProxy::LiveCount();
    std::vector<std::weak_ptr<RecordingListener>> weak;
    {
        // Holds every listener until the count is taken, so none can be freed during the loop.
        std::vector<std::shared_ptr<RecordingListener>> listeners;
        for (int i = 0; i < 20; ++i) {
            auto listener = std::make_shared<RecordingListener>();
            // Passing the listener gives it a Java object, which keeps it alive after the vector
            // is gone.
            events_.CallStatic("fire", {listener, std::int32_t{i}, "x"});
            listeners.push_back(listener);
            weak.push_back(listener);
        }
        EXPECT_EQ(JInterfaceProxy::LiveCount(), before + 20);
    }
    // Only Java holds them now; they go once the collector and the cleaner have run.
    EXPECT_EQ(JInterfaceProxy::LiveCount(), before + 20);
    CollectDownTo(before);
    EXPECT_EQ(JInterfaceProxy::LiveCount(), before);
    // The count alone could match by chance; the weak pointers show that these very listeners were
    // freed.
    for (const auto& w : weak) EXPECT_TRUE(w.expired());
}

TEST_F(JInterfaceProxyTest, StaysAliveWhileJavaHoldsItsObject) {
    // Clears out earlier proxies first. One of them freed later would bring the count down to
    // before while this listener still lived, and the last collection would stop too soon.
    CollectDownTo(0);
    const std::size_t before = JInterfaceProxy::LiveCount();
    JObjectRef held;
    std::weak_ptr<RecordingListener> weak;
    {
        auto listener = std::make_shared<RecordingListener>();
        weak = listener;
        // From the end of this block, held is what keeps the Java object, and through it the
        // listener, alive.
        held = listener->JavaObject();
    }
    // There is no count to wait for when nothing should be freed, so a fixed three rounds give a
    // wrong release its chance to happen.
    for (int i = 0; i < 3; ++i) events_.CallStatic("collect");
    ASSERT_FALSE(weak.expired());
    // The call goes through the Java object alone, as the test no longer owns the listener.
    events_.CallStatic("fire", {held, std::int32_t{5}, "late"});
    EXPECT_EQ(weak.lock()->events.back().second, "late");
    // Lets go of the Java object, so the collector may take it and the listener with it.
    held.Reset();
    CollectDownTo(before);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace store
