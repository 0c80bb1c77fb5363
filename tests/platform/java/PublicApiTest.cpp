#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace store
