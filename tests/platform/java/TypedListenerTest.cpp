/*
 * Tests C++ objects that implement a Java interface: a class derived from JInterfaceProxy binds
 * method names to member functions, Java code calls the interface, and the call ends in the bound
 * function. A generated class serves the object if it calls PreferTypedClass and the interface has
 * one, otherwise a general proxy does; some tests run both ways and expect the same behaviour. The
 * recorders keep what the callbacks received, and the tests read it after the Java call returns.
 * The last test covers lifetime: a reference to the Java peer keeps the C++ object alive after its
 * last outside shared_ptr is gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ListenerChecks.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

constexpr const char* kSignals = "com.storelayer.test.Signals";
constexpr const char* kTypedClass = "com.storelayer.bridge.TypedSignals";

// Implements Signals; `typed` says whether it asks for the generated class.
class SignalRecorder : public JInterfaceProxy {
  public:
    // onUnbound is left without a handler, and a call to it must do nothing. A handler's C++
    // parameter types must match the Java method: onEvent takes an int and a String, so its
    // handler takes an int32 and a Text.
    explicit SignalRecorder(bool typed = true) : JInterfaceProxy(kSignals) {
        if (typed) PreferTypedClass();
        Bind("onEvent", &SignalRecorder::OnEvent);
        Bind("onValues", &SignalRecorder::OnValues);
        Bind("onObject", &SignalRecorder::OnObject);
        Bind("onText", &SignalRecorder::OnText);
        Bind("onNothing", &SignalRecorder::OnNothing);
    }

    void OnEvent(std::int32_t code, Text text) {
        // Thrown before the lock and before anything is stored, so a rejected event leaves no
        // trace in events or threads.
        if (code < 0) throw std::runtime_error("negative code 负 " + std::to_string(code));
        // Both lists grow under one lock, so entries at the same index belong to the same call
        // even when several Java threads call at once.
        std::lock_guard lock(mutex);
        events.emplace_back(code, std::move(text));
        threads.push_back(std::this_thread::get_id());
    }
    void OnValues(bool flag, std::int64_t big, float small, double wide) {
        values = std::make_tuple(flag, big, small, wide);
    }
    void OnObject(JObjectRef value) { object = std::move(value); }
    void OnText(Text text) { texts.push_back(std::move(text)); }
    // This handler is const, so Bind has to accept const member functions too; the counter is
    // mutable for that reason.
    void OnNothing() const { ++nothing; }

    std::mutex mutex;
    std::vector<std::pair<std::int32_t, Text>> events;
    std::vector<std::thread::id> threads;
    std::tuple<bool, std::int64_t, float, double> values{};
    JObjectRef object;
    std::vector<Text> texts;
    mutable int nothing = 0;
};

// A Signals listener whose bindings are one table shared by every object of the class; with
// `WithTexts` the table binds onText besides onNothing.
template <bool WithTexts>
class SharedTableSignals : public JInterfaceProxy {
  public:
    SharedTableSignals() : JInterfaceProxy(Table()) { PreferTypedClass(); }

    void OnText(Text text) { texts.push_back(std::move(text)); }
    void OnNothing() { ++nothing; }

    std::vector<Text> texts;
    int nothing = 0;

  private:
    static const BindingTable& Table() {
        // A function-local static is built once, on first use, even if several threads arrive
        // together, and it stays until the program ends, so objects can go on referring to it.
        // Each instantiation of the template has its own table: the true and false variants do not
        // share one.
        static const BindingTable table = [] {
            BindingTable made{kSignals, {}};
            if (WithTexts) made.Bind("onText", &SharedTableSignals::OnText);
            made.Bind("onNothing", &SharedTableSignals::OnNothing);
            return made;
        }();
        return table;
    }
};

class TypedListenerTest : public JvmTest {
  protected:
    // Runs the collector and the cleaner until at most `count` proxies are alive (bounded).
    void CollectDownTo(std::size_t count) {
        const JClassRef events("com.storelayer.test.Events");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Collection and cleaning need not finish within one call, so the loop repeats. Running
        // out of the 20 seconds is not reported here; the caller has to check the count.
        while (JInterfaceProxy::LiveCount() > count &&
               std::chrono::steady_clock::now() < deadline) {
            events.CallStatic("collect");
        }
    }

    JClassRef source_{"com.storelayer.test.SignalSource"};
};

TEST_F(TypedListenerTest, ServesTheInterfaceThroughItsGeneratedClassWithEveryKind) {
    auto recorder = std::make_shared<SignalRecorder>();
    EXPECT_EQ(recorder->JavaObject().ClassName(), kTypedClass);
    source_.CallStatic("fire", {recorder, std::int32_t{7}, "seven 七 🎵"});
    // An empty JObjectRef arrives as a null String, which the handler gets as an empty optional,
    // not as an empty string.
    source_.CallStatic("fire", {recorder, std::int32_t{8}, JObjectRef()});
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    source_.CallStatic("fireAll", {recorder, list});
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[0], std::make_pair(std::int32_t{7}, Text("seven 七 🎵")));
    EXPECT_EQ(recorder->events[1], std::make_pair(std::int32_t{8}, Text()));
    // 0.5 and -2.25 are exact in binary, so they can be compared for equality; 2^40 would not
    // survive a cut to 32 bits.
    EXPECT_EQ(recorder->values, std::make_tuple(true, std::int64_t{1} << 40, 0.5f, -2.25));
    EXPECT_TRUE(recorder->object.IsSameObject(list));
    EXPECT_EQ(recorder->texts, (std::vector<Text>{Text("文本"), Text()}));
    EXPECT_EQ(recorder->nothing, 1);  // and onUnbound, bound to nothing, did nothing
    source_.CallStatic("fireAll", {recorder, JObjectRef()});
    EXPECT_TRUE(recorder->object.IsNone());
}

// The slots of a shared table are matched once for all its objects; another table of the same
// interface binds other methods and is served by its own.
TEST_F(TypedListenerTest, ObjectsOfASharedTableAreServedByTheirTable) {
    // The table without onText is used first and again last, with the other table in between. If
    // the slots were kept per interface instead of per table, texts would turn up in nothingOnly
    // or be missing from the other two.
    const auto nothingOnly = std::make_shared<SharedTableSignals<false>>();
    source_.CallStatic("fireAll", {nothingOnly, JObjectRef()});
    const auto first = std::make_shared<SharedTableSignals<true>>();
    const auto second = std::make_shared<SharedTableSignals<true>>();
    source_.CallStatic("fireAll", {first, JObjectRef()});
    source_.CallStatic("fireAll", {second, JObjectRef()});
    source_.CallStatic("fireAll", {nothingOnly, JObjectRef()});

    EXPECT_EQ(nothingOnly->JavaObject().ClassName(), kTypedClass);
    EXPECT_EQ(nothingOnly->nothing, 2);
    EXPECT_TRUE(nothingOnly->texts.empty());
    for (auto* served : {first.get(), second.get()}) {
        EXPECT_EQ(served->JavaObject().ClassName(), kTypedClass);
        EXPECT_EQ(served->texts, (std::vector<Text>{Text("文本"), Text()}));
        EXPECT_EQ(served->nothing, 1);
    }
}

TEST_F(TypedListenerTest, AnswersObjectMethodsLikeTheProxyDoes) {
    for (bool typed : {true, false}) {
        auto recorder = std::make_shared<SignalRecorder>(typed);
        const auto text = source_.CallStatic<Text>("describe", {recorder});
        ASSERT_TRUE(text.has_value());
        // The text before the first comma starts with the serving class and so differs between the
        // two ways; the answers after it must be the same.
        EXPECT_EQ(text->substr(text->find(',')), ",true,false,true,true") << *text;
        EXPECT_EQ(text->starts_with(kTypedClass), typed) << *text;
    }
}

TEST_F(TypedListenerTest, TheProxyServesWhoDoesNotAskAndInterfacesWithoutAGeneratedClass) {
    auto plain = std::make_shared<SignalRecorder>(false);
    EXPECT_NE(plain->JavaObject().ClassName(), kTypedClass);
    source_.CallStatic("fire", {plain, std::int32_t{3}, "x"});
    ASSERT_EQ(plain->events.size(), 1u);

    // Listener has no generated class: asking for one changes nothing.
    class ListenerProxy : public JInterfaceProxy {
      public:
        ListenerProxy() : JInterfaceProxy("com.storelayer.test.Listener") {
            PreferTypedClass();
            Bind("onEvent", &ListenerProxy::OnEvent);
        }
        void OnEvent(std::int32_t code, Text) { last = code; }
        std::int32_t last = 0;
    };
    auto listener = std::make_shared<ListenerProxy>();
    const JClassRef events("com.storelayer.test.Events");
    events.CallStatic("fire", {listener, std::int32_t{9}, "y"});
    EXPECT_EQ(listener->last, 9);
    EXPECT_EQ(listener->JavaObject().ClassName().find("com.storelayer.bridge.Typed"),
              std::string::npos);
}

TEST_F(TypedListenerTest, RejectsBindingsTheInterfaceDoesNotHaveAndTakesStringsAsObjects) {
    class Misbound : public JInterfaceProxy {
      public:
        Misbound() : JInterfaceProxy(kSignals) {
            PreferTypedClass();
            Bind("onEvent", &Misbound::Wrong);  // onEvent takes (int, String)
        }
        void Wrong(std::int32_t, std::int32_t) {}
    };
    try {
        // Bind cannot compare the handler with the Java method at compile time, so the mismatch
        // comes out as a JavaError while the object is built or its Java object is requested. The
        // kinds in the message, (int, int), are those of the handler.
        std::make_shared<Misbound>()->JavaObject();
        ADD_FAILURE() << "a binding without a Java method was accepted";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(), "no method onEvent(int, int) in com.storelayer.test.Signals");
    }

    class Untyped : public JInterfaceProxy {
      public:
        Untyped() : JInterfaceProxy(kSignals) {
            PreferTypedClass();
            Bind("onText", &Untyped::OnText);
        }
        // The Java parameter is a String, but a handler may take it as a plain object; it then
        // gets the String itself, and an empty reference for null.
        void OnText(JObjectRef text) { texts.push_back(std::move(text)); }
        std::vector<JObjectRef> texts;
    };
    auto untyped = std::make_shared<Untyped>();
    source_.CallStatic("fireAll", {untyped, JObjectRef()});  // onText("文本"), then null
    EXPECT_EQ(untyped->JavaObject().ClassName(), kTypedClass);
    ASSERT_EQ(untyped->texts.size(), 2u);
    EXPECT_EQ(untyped->texts[0].ClassName(), "java.lang.String");
    EXPECT_EQ(untyped->texts[0].Call<Text>("toString"), "文本");
    EXPECT_TRUE(untyped->texts[1].IsNone());
}

TEST_F(TypedListenerTest, AStringMethodGoesToTheTextHandlerWhenBothCouldServeIt) {
    // Values has onValue(String) and onValue(Object); an object handler could take the String
    // one too, but the handler of exactly its kind serves it, whichever was bound first.
    class ValueRecorder : public JInterfaceProxy {
      public:
        ValueRecorder(bool typed, bool textFirst) : JInterfaceProxy("com.storelayer.test.Values") {
            if (typed) PreferTypedClass();
            // The order of the two Binds is what varies here; with the typed switch it makes four
            // combinations, all with the same expected result.
            if (textFirst) Bind("onValue", &ValueRecorder::OnText);
            Bind("onValue", &ValueRecorder::OnObject);
            if (!textFirst) Bind("onValue", &ValueRecorder::OnText);
        }
        void OnText(Text text) { texts.push_back(std::move(text)); }
        void OnObject(JObjectRef value) { objects.push_back(std::move(value)); }
        std::vector<Text> texts;
        std::vector<JObjectRef> objects;
    };
    const JClassRef values("com.storelayer.test.ValueSource");
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    for (bool typed : {true, false}) {
        for (bool textFirst : {true, false}) {
            const std::string which = std::string(typed ? "typed" : "proxy") +
                                      (textFirst ? ", text bound first" : ", object bound first");
            auto recorder = std::make_shared<ValueRecorder>(typed, textFirst);
            try {
                EXPECT_EQ(recorder->JavaObject().ClassName() == "com.storelayer.bridge.TypedValues",
                          typed)
                    << which;
                // Each send gives one value to each overload. A null for the String overload still
                // goes to the text handler, so texts ends as "词" and null, and objects as the list
                // and a String.
                values.CallStatic("send", {recorder, "词", list});
                // A String passed to the Object overload stays with the object handler.
                values.CallStatic("send", {recorder, JObjectRef(), "as object"});
            } catch (const JavaError& error) {  // a handler that serves no method, say
                // The failure is recorded and the loop goes on, so one broken combination does not
                // hide the others.
                ADD_FAILURE() << which << ": " << error.what();
                continue;
            }
            EXPECT_EQ(recorder->texts, (std::vector<Text>{Text("词"), Text()})) << which;
            ASSERT_EQ(recorder->objects.size(), 2u) << which;
            EXPECT_TRUE(recorder->objects[0].IsSameObject(list)) << which;
            ASSERT_FALSE(recorder->objects[1].IsNone()) << which;
            EXPECT_EQ(recorder->objects[1].ClassName(), "java.lang.String") << which;
            EXPECT_EQ(recorder->objects[1].Call<Text>("toString"), "as object") << which;
        }
    }
}

TEST_F(TypedListenerTest, TurnsACppExceptionIntoAJavaExceptionForTheCaller) {
    auto recorder = std::make_shared<SignalRecorder>();
    testing::ExpectCppExceptionsReachJava(source_, recorder);
    // The listener goes on serving.
    source_.CallStatic("fire", {recorder, std::int32_t{5}, "after"});
    // One event in total: the calls that threw stored nothing.
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].second, "after");
}

TEST_F(TypedListenerTest, ServesManyJavaThreadsAtOnceOnTheirOwnThreads) {
    auto recorder = std::make_shared<SignalRecorder>();
    std::int32_t failures = 0;
    {
        java::JavaWait wait;  // fireFromThreads joins its threads before it returns
        failures = source_.CallStatic<std::int32_t>("fireFromThreads", {recorder, 8, 500});
    }
    EXPECT_EQ(failures, 0);
    // The lists are read without the mutex because the Java threads that filled them have been
    // joined by now.
    testing::ExpectEventsFromThreads(recorder->events, recorder->threads, 8, 500);
}

TEST_F(TypedListenerTest, FreesTheNativeObjectOnlyAfterJavaCollectsItsPeer) {
    CollectDownTo(0);  // proxies of earlier tests
    // The count is a baseline instead of an assumed zero, since an object of an earlier test may
    // still be alive.
    const std::size_t before = JInterfaceProxy::LiveCount();
    std::vector<std::weak_ptr<SignalRecorder>> weak;
    JObjectRef held;
    std::weak_ptr<SignalRecorder> heldWeak;
    {
        std::vector<std::shared_ptr<SignalRecorder>> recorders;
        for (int i = 0; i < 20; ++i) {
            auto recorder = std::make_shared<SignalRecorder>();
            source_.CallStatic("fire", {recorder, std::int32_t{i}, "x"});
            recorders.push_back(recorder);
            weak.push_back(recorder);
        }
        auto kept = std::make_shared<SignalRecorder>();
        heldWeak = kept;
        // held refers to the Java peer, not to the C++ object; that reference alone has to keep
        // the recorder alive.
        held = kept->JavaObject();
        // 20 recorders and the kept one make 21. The shared_ptrs go at the end of this block; from
        // then on the weak_ptrs tell whether a native object still exists without keeping it.
        EXPECT_EQ(JInterfaceProxy::LiveCount(), before + 21);
    }
    // Only Java holds them now; those Java no longer reaches go once the collector and the
    // cleaner have run, the one still held stays and serves.
    EXPECT_EQ(JInterfaceProxy::LiveCount(), before + 21);
    CollectDownTo(before + 1);
    // The one left over is the held recorder: its peer can still be reached, so its native object
    // must not be freed.
    EXPECT_EQ(JInterfaceProxy::LiveCount(), before + 1);
    for (const auto& w : weak) EXPECT_TRUE(w.expired());
    ASSERT_FALSE(heldWeak.expired());
    source_.CallStatic("fire", {held, std::int32_t{5}, "late"});
    EXPECT_EQ(heldWeak.lock()->events.back().second, "late");
    // With this last reference gone the collector can take the peer, and the native object must
    // follow.
    held.Reset();
    CollectDownTo(before);
    EXPECT_TRUE(heldWeak.expired());
}

}  // namespace
}  // namespace store
