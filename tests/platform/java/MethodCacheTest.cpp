#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

constexpr std::string_view kNames[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"};
constexpr const char* kKinds[] = {"int", "long", "double", "boolean", "String", "Object"};
constexpr int kShapes = 60;  // each name with each kind

class MethodCacheTest : public JvmTest {
  protected:
    // Shape i of Shapes: its name and an argument of its kind; the method names itself.
    Text CallShape(int i, std::string_view name) const {
        switch (i % 6) {
            case 0:
                return shapes_.Call<Text>(name, {std::int32_t{i}});
            case 1:
                return shapes_.Call<Text>(name, {std::int64_t{i}});
            case 2:
                return shapes_.Call<Text>(name, {i * 0.5});
            case 3:
                return shapes_.Call<Text>(name, {i % 2 == 0});
            case 4:
                return shapes_.Call<Text>(name, {"x"});
            default:
                return shapes_.Call<Text>(name, {tag_});
        }
    }
    static std::string Expected(int i) { return std::string(kNames[i / 6]) + ":" + kKinds[i % 6]; }

    JObjectRef shapes_ = JObjectRef::New("com.storelayer.test.Shapes");
    JObjectRef tag_ = JObjectRef::New("java.lang.Object");
};

TEST_F(MethodCacheTest, ManyShapesOnOneThreadEachReachTheirOwnMethod) {
    // More shapes than a thread's front held before, in changing orders, so that shapes meet
    // in the front's sets and push one another out.
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < kShapes; ++k) {
            const int i = round % 2 == 0 ? k : kShapes - 1 - k;
            EXPECT_EQ(CallShape(i, kNames[i / 6]), Expected(i)) << "round " << round;
        }
        for (int k = 0; k < kShapes; ++k) {
            const int i = (k * 7 + round) % kShapes;
            EXPECT_EQ(CallShape(i, kNames[i / 6]), Expected(i)) << "round " << round;
        }
    }
}

TEST_F(MethodCacheTest, ANameIsComparedByItsTextNotByWhereItIs) {
    // One buffer holding another name each time: the front finds calls by the name's address
    // first, and must not take the earlier name's method for the new text.
    std::string name = "s1";
    EXPECT_EQ(CallShape(6, name), "s1:int");
    name[1] = '2';
    EXPECT_EQ(CallShape(12, name), "s2:int");
    name[1] = '1';
    EXPECT_EQ(CallShape(6, name), "s1:int");
    name = "s";  // shorter, at the same address: no method of that name
    EXPECT_THROW(CallShape(6, name), JavaError);
    // Names of every length the front compares in its own way, changed in place in the middle
    // (each called twice: a thread's front keeps a shape from its second call on).
    for (const std::size_t length : {1, 3, 7, 12, 16, 17, 30}) {
        std::string same(length, 'x');
        for (const char middle : {'x', 'x', 'y', 'y', 'x'}) {
            same[length / 2] = middle;
            EXPECT_EQ(shapes_.Call<Text>(same), same) << length;
        }
    }
    // The same text at a new address each time reaches the same method.
    for (int i = 0; i < 40; ++i) {
        const std::string fresh = "s" + std::to_string(i % 10);
        EXPECT_EQ(CallShape(i % 10 * 6 + 4, fresh), fresh + ":String");
    }
}

TEST_F(MethodCacheTest, RotatingArgumentClassesAtOneCallSiteEachGetTheirOverload) {
    const JObjectRef overloads = JObjectRef::New("com.storelayer.test.Overloads");
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    const JObjectRef plain = JObjectRef::New("java.lang.Object");
    const JObjectRef text = JObjectRef::New("java.lang.String", {"s"});
    const JObjectRef* objects[] = {&list, &plain, &text};
    const char* chosen[] = {"List", "Object", "String"};
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(overloads.Call<Text>("pick", {*objects[i % 3]}), chosen[i % 3]) << i;
        EXPECT_EQ(overloads.Call<Text>("byClass", {JObjectRef()}),
                  "String");  // null: most specific
    }
}

TEST_F(MethodCacheTest, CallsToldApartOnlyByArgumentClassesEachGetTheirOverload) {
    // More classes than the front has sets: calls at one call site that differ only in their
    // arguments' classes share sets, where each must still find its own overload.
    const JClassRef many("com.storelayer.test.ManyClasses");
    const JObjectRef target = many.New();
    constexpr std::int32_t kClasses = 160;  // ManyClasses.COUNT
    std::vector<JObjectRef> objects;
    for (std::int32_t i = 0; i < kClasses; ++i)
        objects.push_back(many.CallStatic<JObjectRef>("make", {i}));
    const auto side = [](std::size_t i) { return i % 2 == 0 ? "A" : "B"; };
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const std::size_t j = (i * 7 + 3) % objects.size();
            EXPECT_EQ(target.Call<Text>("side", {objects[i]}), side(i)) << i;
            EXPECT_EQ(target.Call<Text>("sides", {objects[i], objects[j]}),
                      std::string(side(i)) + side(j))
                << i;
        }
    }
}

TEST_F(MethodCacheTest, ACallThatBoxesKeepsItsChoiceWhenRepeated) {
    // Chosen once and then answered from the front, which hands the choice to the general way.
    const JObjectRef overloads = JObjectRef::New("com.storelayer.test.Overloads");
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(overloads.Call<Text>("boxed", {i}), "Integer");
        EXPECT_EQ(overloads.Call<Text>("pick", {i % 2 == 0}), "Object");
        EXPECT_EQ(overloads.Call<Text>("number", {std::int64_t{i}}), "Number:" + std::to_string(i));
    }
}

TEST_F(MethodCacheTest, TextOfAnyLengthCrossesWhole) {
    const JClassRef overloads("com.storelayer.test.Overloads");
    const std::string emoji = "\xF0\x9F\x8E\xB5";  // U+1F3B5: two UTF-16 units
    const std::string texts[] = {
        "",
        std::string(128, 'a'),
        std::string(127, 'a') + emoji,
        std::string(129, 'b'),
        [&] {
            std::string many;
            for (int i = 0; i < 200; ++i) many += emoji;
            return many;
        }(),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(overloads.CallStatic<Text>("echo", {text}), text) << text.size();
    }
    // Invalid UTF-8 becomes U+FFFD, one unit per bad byte.
    EXPECT_EQ(overloads.CallStatic<Text>("echo", {std::string("a\xFF"
                                                              "b")}),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(MethodCacheTest, ThreadsRotatingOverTheSameShapesEachGetTheRightMethods) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20 * kShapes; ++k) {
                const int i = (k + t * 11) % kShapes;
                if (CallShape(i, kNames[i / 6]) != Expected(i)) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace store
