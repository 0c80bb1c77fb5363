#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/android/AndroidApiList.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/PublicApi.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

class PublicApiTest : public JvmTest {
  protected:
    // Runs `read` with the check off, as HotSpot alone would, restoring it after.
    template <class Read>
    static auto WithoutTheCheck(Read read) {
        java::SetPublicApiCheck(false);
        struct Restore {
            ~Restore() { java::SetPublicApiCheck(true); }
        } restore;
        return read();
    }
};

TEST_F(PublicApiTest, TheBridgeBindsWithTheCheckOn) {
    // Binding checks every class and member of the bridge's id table; the next test shows the
    // same check refusing the private fields the bridge once read.
    ASSERT_TRUE(java::PublicApiCheck());
    const JObjectRef loader =
        JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    EXPECT_NO_THROW(java::Initialize(desktop::EmbeddedJvm::Start(), loader.Get()));
    EXPECT_EQ(JObjectRef::New("java.util.ArrayList").Call<std::int32_t>("size"), 0);
}

TEST_F(PublicApiTest, TheBindingCheckRefusesThePrivateValueFieldsOfTheBoxes) {
    // What the binding runs for each id of its table, given the ids the bridge once used.
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    const struct {
        jclass cls;
        const char* name;
        const char* signature;
    } fields[] = {{c.integerClass, "value", "I"},
                  {c.booleanClass, "value", "Z"},
                  {c.longClass, "value", "J"},
                  {c.floatClass, "value", "F"},
                  {c.doubleClass, "value", "D"}};
    for (const auto& field : fields) {
        jfieldID id = env->GetFieldID(field.cls, field.name, field.signature);
        ASSERT_NE(id, nullptr) << "HotSpot hides nothing: the field is there";
        try {
            java::detail::RequirePublicField(env, c, field.cls, id, false, "the value field");
            ADD_FAILURE() << "a private field of a box class passed the check";
        } catch (const JavaError& error) {
            EXPECT_NE(std::string(error.what()).find("the value field is not public"),
                      std::string::npos)
                << error.what();
        }
    }
    // Their public counterparts pass.
    jmethodID intValue = env->GetMethodID(c.numberClass, "intValue", "()I");
    EXPECT_NO_THROW(java::detail::RequirePublicMethod(env, c, c.numberClass, intValue, false,
                                                      "Number.intValue"));
}

struct HiddenCase {
    const char* what;
    std::function<void()> read;
    const char* message;  // what the refusal names
};

TEST_F(PublicApiTest, NonPublicMembersOfPlatformClassesAreRefusedWhereHotSpotWouldAllowThem) {
    const JClassRef arrayList("java.util.ArrayList");
    const JObjectRef thrown = JObjectRef::New("java.lang.IllegalStateException", {"detail"});
    const HiddenCase cases[] = {
        {"a private static int field", [&] { arrayList.GetStaticInt("DEFAULT_CAPACITY"); },
         "java.util.ArrayList.DEFAULT_CAPACITY is not public"},
        {"a private text field of a superclass", [&] { thrown.GetTextField("detailMessage"); },
         "java.lang.IllegalStateException.detailMessage is not public"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << " was read";
        } catch (const JavaError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    // Without the check the desktop JVM hands them out: the check is what catches them.
    EXPECT_EQ(WithoutTheCheck([&] { return arrayList.GetStaticInt("DEFAULT_CAPACITY"); }), 10);
    EXPECT_EQ(WithoutTheCheck([&] { return thrown.GetTextField("detailMessage"); }), "detail");
}

TEST_F(PublicApiTest, PublicMembersAndTheAppsOwnClassesPass) {
    EXPECT_EQ(JClassRef("java.lang.Integer").GetStaticInt("MAX_VALUE"), 2147483647);
    EXPECT_EQ(JClassRef("java.lang.Integer").CallStatic<std::int32_t>("parseInt", {"12"}), 12);
    EXPECT_EQ(JClassRef("java.lang.Integer")
                  .CallStatic<JObjectRef>("valueOf", {5})
                  .Call<Text>("toString"),
              "5");
    // Android restricts only its own classes: the app's non-public members stay reachable.
    const JClassRef overloads("com.storelayer.test.Overloads");
    EXPECT_EQ(overloads.GetStaticInt("hiddenCount"), 3);
    EXPECT_EQ(overloads.New().GetTextField("hidden"), "hidden");
}

// --- Android's API list as the reference ----------------------------------------------------

using desktop::AndroidApiList;
using desktop::BundledAndroidApiList;

std::string Refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const JavaError& error) {
        return error.what();
    }
    return "";
}

TEST_F(PublicApiTest, APublicMemberAndroidLacksIsRefusedAtTheCall) {
    // Public on HotSpot since Java 9; Android's libcore has no such method.
    const auto call = [] {
        return JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getPlatformClassLoader");
    };
    EXPECT_EQ(Refusal([&] { call(); }),
              "java.lang.ClassLoader.getPlatformClassLoader(): "
              "java.lang.ClassLoader.getPlatformClassLoader() is not in Android's public API (" +
                  BundledAndroidApiList().Source() + ")");
    EXPECT_FALSE(WithoutTheCheck(call).IsNone());
    // A class Android has but the list was not extracted for says how to add it.
    EXPECT_NE(Refusal([] { JClassRef("java.util.TreeMap"); })
                  .find("the list has no class java.util.TreeMap (a class Android has is added to "
                        "the list's class file"),
              std::string::npos);
}

TEST_F(PublicApiTest, WhatTheBridgeReachesIsRecordedWithTheOverloadsItChoseAmong) {
    EXPECT_EQ(JClassRef("java.lang.Integer").CallStatic<std::int32_t>("parseInt", {"12"}), 12);
    EXPECT_EQ(JClassRef("java.lang.Integer").GetStaticInt("MAX_VALUE"), 2147483647);
    const std::vector<java::ApiUse> reached = java::ReachedApi();
    std::set<std::string> texts;
    for (const java::ApiUse& use : reached) {
        texts.insert(use.Text());
        if (use.Text() == "java.lang.Integer.parseInt(java.lang.String)") {
            EXPECT_TRUE(use.resolvedByName);
            EXPECT_EQ(use.receiverClass, "java.lang.Integer");
            EXPECT_EQ(use.overloads, (std::vector<std::vector<std::string>>{{"java.lang.String"}}));
        }
    }
    // The bridge's own ids, bound with the check on, and the uses of this test.
    for (const char* text : {"class java.lang.reflect.Method", "java.lang.Class.getMethods()",
                             "java.lang.Integer.parseInt(java.lang.String)",
                             "field java.lang.Integer.MAX_VALUE", "class java.lang.Integer"}) {
        EXPECT_TRUE(texts.contains(text)) << text;
    }
}

TEST_F(PublicApiTest, ACallChosenAmongFewerOverloadsThanAndroidHasIsRefused) {
    // A list in which Integer also has signum(long): a phone with it could choose that one
    // for a long, or find a call ambiguous. (No other test calls signum, whose choice the
    // bridge makes once per process.)
    const AndroidApiList android = AndroidApiList::Parse(R"(// Signature format: 2.0
package java.lang {

  public final class Integer extends java.lang.Number {
    method public static int signum(int);
    method public static int signum(long);
  }

  public abstract class Number {
  }

  public class Object {
  }

}
)",
                                                         "a list with one more overload");
    const desktop::ScopedApiList swap(android);
    EXPECT_EQ(
        Refusal([] { JClassRef("java.lang.Integer").CallStatic<std::int32_t>("signum", {-5}); }),
        "java.lang.Integer.signum(int): java.lang.Integer.signum(int) was chosen among "
        "overloads that lack Android's signum(long): on a phone the call may choose another "
        "one or be ambiguous");
}

TEST_F(PublicApiTest, TheListReaderErasesAndQualifiesAsTheJvmNamesTypes) {
    const AndroidApiList list = AndroidApiList::Parse(R"(// Signature format: 2.0
package p.q {

  @UiThread public abstract class Box<T extends java.lang.Comparable<? super T>> extends p.q.Base implements java.lang.Iterable<T> {
    ctor public Box(@IntRange(from=0, to=2) int, @NonNull String...);
    method @Nullable public static <E extends java.lang.Number> E first(@NonNull java.util.List<? extends E>, Class<?>[]);
    method public T get() throws java.io.IOException;
    method protected abstract Thread.UncaughtExceptionHandler handler(java.util.Map<java.lang.String, T>);
    field public static final String TAG = "@Box, \"{}\" = 1;"; // no part of the type
    field @Deprecated public int size;
  }

  public static interface Box.Listener extends java.util.EventListener {
  }

}
)",
                                                      "a test list");
    const AndroidApiList::Class* box = list.Find("p.q.Box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isAbstract);
    EXPECT_FALSE(box->isInterface);
    EXPECT_EQ(box->superclass, "p.q.Base");
    EXPECT_EQ(box->interfaces, std::vector<std::string>{"java.lang.Iterable"});
    ASSERT_EQ(box->constructors.size(), 1u);
    EXPECT_EQ(box->constructors[0].parameters,
              (std::vector<std::string>{"int", "java.lang.String[]"}));
    const auto method = [&](const char* name) {
        const auto it = box->methods.find(name);
        return it == box->methods.end() ? AndroidApiList::Member{} : it->second;
    };
    EXPECT_EQ(method("first").parameters,
              (std::vector<std::string>{"java.util.List", "java.lang.Class[]"}));
    EXPECT_EQ(method("first").type, "java.lang.Number");
    EXPECT_TRUE(method("first").isStatic);
    EXPECT_EQ(method("get").type, "java.lang.Comparable");
    EXPECT_EQ(method("handler").type, "java.lang.Thread.UncaughtExceptionHandler");
    EXPECT_EQ(method("handler").parameters, std::vector<std::string>{"java.util.Map"});
    ASSERT_TRUE(box->fields.contains("TAG"));
    EXPECT_EQ(box->fields.at("TAG").type, "java.lang.String");
    EXPECT_TRUE(box->fields.at("TAG").isStatic && box->fields.at("TAG").isFinal);
    EXPECT_EQ(box->fields.at("size").type, "int");
    EXPECT_FALSE(box->fields.at("size").isFinal);
    const AndroidApiList::Class* listener = list.Find("p.q.Box.Listener");
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isInterface);
    EXPECT_EQ(listener->interfaces, std::vector<std::string>{"java.util.EventListener"});

    // A line it cannot read names the source and the line.
    try {
        AndroidApiList::Parse("package p {\n    method public void orphan();\n}\n", "bad.txt");
        ADD_FAILURE() << "a member outside a class was read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "bad.txt:2: a member outside a class:     method public void orphan();");
    }
}

// The list was extracted for every class its class file names: one added there and not
// extracted again would be refused at its first use only.
TEST_F(PublicApiTest, TheListHoldsEveryClassItsClassFileNames) {
    const std::filesystem::path classFile =
        std::filesystem::path(BundledAndroidApiList().Source()).parent_path() / "classes.txt";
    std::ifstream file(classFile);
    ASSERT_TRUE(file) << classFile;
    int named = 0;
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        if (line.empty()) continue;
        ++named;
        EXPECT_NE(BundledAndroidApiList().Find(line), nullptr) << line;
    }
    EXPECT_GT(named, 20);
}

// The layer's own sources, read as text: what they name must be Android's, and none of the
// desktop's helpers. (The run-time check covers what the test programs reach; this covers
// names on paths no test takes.)
std::string LayerSources() {
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
        "storelayer";
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h" && extension != ".inl" && extension != ".in") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        text += content.str();
    }
    return text;
}

TEST_F(PublicApiTest, ThePlatformClassesTheLayerNamesAreAndroidsAndNoDesktopHelperIsNamed) {
    const std::string sources = LayerSources();
    ASSERT_GT(sources.size(), 10000u) << "the layer's sources were not found";
    EXPECT_EQ(sources.find("com.storelayer.desktop"), std::string::npos);
    EXPECT_EQ(sources.find("com/storelayer/desktop"), std::string::npos);
    // "android.widget.Toast", "java/lang/Error", "android.os.Build$VERSION": a package, then a
    // class name with a lower-case letter (permission names are all capitals).
    const std::regex className(
        R"re("((?:android|java|javax)[./](?:[a-z0-9_]+[./])*[A-Z][A-Za-z0-9_$]*[a-z][A-Za-z0-9_$]*)")re");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(sources.begin(), sources.end(), className);
         it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        std::replace(name.begin(), name.end(), '/', '.');
        named.insert(java::detail::SourceTypeName(name));
    }
    EXPECT_TRUE(named.contains("android.widget.Toast"));
    for (const std::string& name : named) {
        EXPECT_NE(BundledAndroidApiList().Find(name), nullptr)
            << name << " is named by the layer and is not in Android's list";
    }
}

}  // namespace
}  // namespace store
