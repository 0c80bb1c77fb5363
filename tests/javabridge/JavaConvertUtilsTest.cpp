/*
 * Checks the conversions between C++ vectors and Java arrays or lists, and the wrapping of a Java
 * handle in a C++ type, against a running JVM. Most tests send a vector to Java, look at the class
 * of the object made there, and read it back for comparison. Array and list failures are not
 * thrown: they come back as a none handle, as nullopt or as a shortened vector, with one line in
 * the host's log. An absent input gives none or nullopt too but logs nothing, so the tests look at
 * the log as well as the result.
 */
#include "storelayer/javabridge/JavaConvertUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "AndroidTestFixture.h"
#include "storelayer/platform/java/Java.h"

namespace game::ui {
// A native type with no Java class of its name.
struct Badge {
    // With this conversion the type is accepted as an element, so what fails for it is the lookup
    // of a Java class called Badge.
    operator store::JArg() const { return store::JArg(std::int32_t{1}); }  // NOLINT
};
// Supplies type names with template arguments and with an enclosing class, both of which are cut
// from the Java name: Box<Badge> gives "Box" and Box<int>::Inner gives "Inner".
template <class X>
struct Box {
    struct Inner {};
};
}  // namespace game::ui

namespace store::testing {
namespace {

using JavaConvertUtilsTest = AndroidTest;

// A native type that names its Java class and goes to Java as its text.
struct SongTitle {
    // Takes precedence over the type's own name when the element class is chosen. The elements
    // reach Java as String objects, which an array of CharSequence can hold because String
    // implements that interface.
    static constexpr std::string_view JavaClassName = "java.lang.CharSequence";
    std::string title;
    operator JArg() const { return JArg(title); }  // NOLINT: passed like text
};

// A native proxy naming its interface as its Java element class.
class ClickListener : public JInterfaceProxy {
  public:
    static constexpr std::string_view JavaClassName = "android.view.View$OnClickListener";
    // The interface name can differ from JavaClassName, so that a test can make a proxy whose
    // interface Java cannot find.
    explicit ClickListener(std::string interfaceName = std::string(JavaClassName))
        : JInterfaceProxy(std::move(interfaceName)) {}
};

// A wrapper type built from a handle, as the ad error wrapper is.
struct Wrapper {
    explicit Wrapper(JObjectRef object) : ref(std::move(object)) {}
    JObjectRef ref;
};

// Its constructor throws for a none handle, to show what ConvertToProxy does with an exception
// from the type it builds.
struct Refusing {
    explicit Refusing(JObjectRef object) {
        if (object.IsNone()) throw std::invalid_argument("needs an object");
    }
};

// Goes through Java's reflection, which measures an array of whatever element class, so the length
// does not depend on the conversions being tested.
std::int32_t JavaLength(const JObjectRef& array) {
    return JClassRef("java.lang.reflect.Array").CallStatic<std::int32_t>("getLength", {array});
}

// Made by reflection because CreateJavaArray returns none for an empty vector and so cannot supply
// an array of length zero.
JObjectRef EmptyIntegerArray() {
    return JClassRef("java.lang.reflect.Array")
        .CallStatic<JObjectRef>("newInstance", {JClassRef("java.lang.Integer"), std::int32_t{0}});
}

// A plain test without the fixture: the names are worked out from the C++ types alone, with no
// activity or host set up.
TEST(JavaElementClassTest, TableAndShortNames) {
    using javaconvert::ElementClassName;
    EXPECT_EQ(ElementClassName<std::int32_t>(), "java.lang.Integer");
    EXPECT_EQ(ElementClassName<bool>(), "java.lang.Boolean");
    EXPECT_EQ(ElementClassName<std::int64_t>(), "java.lang.Long");
    EXPECT_EQ(ElementClassName<float>(), "java.lang.Float");
    EXPECT_EQ(ElementClassName<double>(), "java.lang.Double");
    EXPECT_EQ(ElementClassName<std::string>(), "java.lang.String");
    // An optional text has the same element class as plain text; the difference only shows when a
    // null element is read back.
    EXPECT_EQ(ElementClassName<std::optional<std::string>>(), "java.lang.String");
    EXPECT_EQ(ElementClassName<JObjectRef>(), "java.lang.Object");
    EXPECT_EQ(ElementClassName<JClassRef>(), "java.lang.Class");
    EXPECT_EQ(ElementClassName<std::shared_ptr<JRunnable>>(), "java.lang.Runnable");
    EXPECT_EQ(ElementClassName<std::shared_ptr<ClickListener>>(),
              "android.view.View$OnClickListener");
    EXPECT_EQ(ElementClassName<SongTitle>(), "java.lang.CharSequence");
    // Badge names no Java class, so its own name is used without the namespace.
    EXPECT_EQ(ElementClassName<game::ui::Badge>(), "Badge");
    EXPECT_EQ(ElementClassName<game::ui::Box<game::ui::Badge>>(), "Box");
    EXPECT_EQ(ElementClassName<game::ui::Box<int>::Inner>(), "Inner");
}

// --- CreateJavaArray -------------------------------------------------------------------------

TEST_F(JavaConvertUtilsTest, AbsentArgumentsGiveNoneWithoutJava) {
    {
        // Any Java call would fail, and log, here.
        const JavaUnbound unbound;
        // The element type has to be spelled out, since it cannot be deduced from nullptr.
        EXPECT_TRUE(JavaConvertUtils::CreateJavaArray<std::int32_t>(nullptr).IsNone());
        // For an array an empty vector counts as absent. CreateJavaList differs: it makes an empty
        // ArrayList from one.
        EXPECT_TRUE(JavaConvertUtils::CreateJavaArray(std::vector<std::int32_t>{}).IsNone());
        // Badge has no Java class, yet nothing fails, because with no elements its class is never
        // looked up.
        EXPECT_TRUE(JavaConvertUtils::CreateJavaArray(std::vector<game::ui::Badge>{}).IsNone());
        EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(JObjectRef{}), std::nullopt);
        EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<bool>(JObjectRef{}), std::nullopt);
        EXPECT_TRUE(JavaConvertUtils::CreateJavaList<std::string>(nullptr).IsNone());
    }
    // The results alone would not prove the point, since a failed Java call also ends in none or
    // nullopt. Only the empty log shows that Java was not tried.
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(JavaConvertUtilsTest, IntegersBecomeABoxedIntegerArray) {
    const JObjectRef array = JavaConvertUtils::CreateJavaArray(std::vector<std::int32_t>{1, 2, 3});
    ASSERT_FALSE(array.IsNone());
    // The JVM's name for an array of Integer objects; an array of primitive int would be called
    // "[I".
    EXPECT_EQ(array.ClassName(), "[Ljava.lang.Integer;");
    EXPECT_EQ(JavaLength(array), 3);
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(array),
              (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(JavaConvertUtilsTest, EachElementKindRoundTrips) {
    // A std::vector<bool> hands out packed bits through proxy objects and not real bool
    // references, so its elements are a case of their own.
    const std::vector<bool> flags{true, false, true};
    const JObjectRef flagArray = JavaConvertUtils::CreateJavaArray(flags);
    EXPECT_EQ(flagArray.ClassName(), "[Ljava.lang.Boolean;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<bool>(flagArray), flags);

    // 1LL << 40 is 1,099,511,627,776, too large for 32 bits, so a conversion that went through int
    // would change it.
    const std::vector<std::int64_t> longs{-1, 1LL << 40};
    const JObjectRef longArray = JavaConvertUtils::CreateJavaArray(longs);
    EXPECT_EQ(longArray.ClassName(), "[Ljava.lang.Long;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int64_t>(longArray), longs);

    // Both values are exact in binary, so comparing for equality is sound.
    const std::vector<float> floats{0.5f, -2.25f};
    const JObjectRef floatArray = JavaConvertUtils::CreateJavaArray(floats);
    EXPECT_EQ(floatArray.ClassName(), "[Ljava.lang.Float;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<float>(floatArray), floats);

    // 1e300 is beyond the range of a float, so a detour through float would lose it.
    const std::vector<double> doubles{1e300, -0.125};
    const JObjectRef doubleArray = JavaConvertUtils::CreateJavaArray(doubles);
    EXPECT_EQ(doubleArray.ClassName(), "[Ljava.lang.Double;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<double>(doubleArray), doubles);

    // Covers text outside ASCII, and an empty string, which must come back as empty text and not
    // as null.
    const std::vector<std::string> texts{"歌曲", "", "tile"};
    const JObjectRef textArray = JavaConvertUtils::CreateJavaArray(texts);
    EXPECT_EQ(textArray.ClassName(), "[Ljava.lang.String;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::string>(textArray), texts);

    // The second element is a none handle. It is stored as a Java null and read back as none,
    // without failing the conversion.
    const std::vector<JObjectRef> objects{activity_, JObjectRef{}};
    const JObjectRef objectArray = JavaConvertUtils::CreateJavaArray(objects);
    EXPECT_EQ(objectArray.ClassName(), "[Ljava.lang.Object;");
    const auto back = JavaConvertUtils::ConvertToCSharpArray<JObjectRef>(objectArray);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_TRUE((*back)[0].IsSameObject(activity_));
    EXPECT_TRUE((*back)[1].IsNone());

    // The array is declared as CharSequence, but what it holds is a String, so it can be read back
    // as plain text.
    const JObjectRef titles = JavaConvertUtils::CreateJavaArray(std::vector<SongTitle>{{"One"}});
    EXPECT_EQ(titles.ClassName(), "[Ljava.lang.CharSequence;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::string>(titles),
              std::vector<std::string>{"One"});
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(JavaConvertUtilsTest, NullTextElements) {
    const std::vector<std::optional<std::string>> texts{"a", std::nullopt, "c"};
    const JObjectRef array = JavaConvertUtils::CreateJavaArray(texts);
    EXPECT_EQ(array.ClassName(), "[Ljava.lang.String;");
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::optional<std::string>>(array), texts);
    EXPECT_TRUE(AllLines().empty());
    // Plain text has no null: the conversion fails as a whole.
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::string>(array), std::nullopt);
    // The index counts from zero, so element 1 is the null between "a" and "c". Although "a" was
    // readable, nothing of it is returned.
    EXPECT_EQ(AllLines(), std::vector<std::string>{"转换Java数组失败: element 1 is null"});
}

TEST_F(JavaConvertUtilsTest, ElementClassThatJavaCannotFindLogsOneLine) {
    // One element is needed here: an empty vector would return before the class lookup that has to
    // fail.
    EXPECT_TRUE(JavaConvertUtils::CreateJavaArray(std::vector<game::ui::Badge>(1)).IsNone());
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the start of the line is compared, because the rest is the reason for the failure.
    EXPECT_EQ(lines[0].rfind("创建Java数组失败: ", 0), 0u) << lines[0];
}

// Claims Boolean as its Java class but goes to Java as text.
struct FakeFlag {
    // The array is therefore made for Boolean objects, and storing the String that the conversion
    // yields is what fails.
    static constexpr std::string_view JavaClassName = "java.lang.Boolean";
    operator JArg() const { return JArg("not a flag"); }  // NOLINT
};

TEST_F(JavaConvertUtilsTest, ElementOfTheWrongClassLogsOneLine) {
    EXPECT_TRUE(JavaConvertUtils::CreateJavaArray(std::vector<FakeFlag>(2)).IsNone());
    const std::vector<std::string> lines = AllLines();
    // There are two unsuitable elements but one line, so the first failure ends the conversion.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("创建Java数组失败: ", 0), 0u) << lines[0];
}

TEST_F(JavaConvertUtilsTest, LargeArrayRoundTrip) {
    // Large enough to show up anything held on to for each element, such as JNI local references
    // that are not released along the way.
    std::vector<std::int32_t> values(100'000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Gives scattered values of both signs: i = 1 gives 7919 - 50,000 = -42,081, and i = 13
        // gives 102,947 % 100,003 - 50,000 = -47,056. 100,003 is prime and larger than each index,
        // so no value repeats and a lost or swapped element cannot go unnoticed.
        values[i] = static_cast<std::int32_t>(i * 7919 % 100'003) - 50'000;
    }
    const JObjectRef array = JavaConvertUtils::CreateJavaArray(values);
    ASSERT_FALSE(array.IsNone());
    EXPECT_EQ(JavaLength(array), 100'000);
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(array), values);
    EXPECT_TRUE(AllLines().empty());
}

// --- ConvertToCSharpArray --------------------------------------------------------------------

TEST_F(JavaConvertUtilsTest, ArrayConversionEdges) {
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(JObjectRef{}), std::nullopt);
    EXPECT_TRUE(AllLines().empty());

    // An array of length zero gives an empty vector, which is distinct from the nullopt given for
    // an absent array.
    const auto empty = JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(EmptyIntegerArray());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(AllLines().empty());

    // Not an array at all.
    const JObjectRef notArray = JObjectRef::New("java.lang.StringBuilder", {"text"});
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(notArray), std::nullopt);
    // Elements of another kind than asked for.
    const JObjectRef texts = JavaConvertUtils::CreateJavaArray(std::vector<std::string>{"x"});
    EXPECT_EQ(JavaConvertUtils::ConvertToCSharpArray<std::int32_t>(texts), std::nullopt);
    const std::vector<std::string> lines = AllLines();
    // One line for each of the two failed conversions; the absent and the empty array before them
    // added none.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("转换Java数组失败: ", 0), 0u) << line;
    }
}

// --- ConvertJavaListToCSharp -----------------------------------------------------------------

TEST_F(JavaConvertUtilsTest, ListConversion) {
    EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<std::int32_t>(JObjectRef{}), std::nullopt);
    // The arguments are the list's size, the index whose get fails, and whether size() fails. With
    // 4, -1 and false nothing fails, and the elements are 0 to 3.
    const JObjectRef list = JObjectRef::New("com.storelayer.tests.ThrowingList",
                                            {std::int32_t{4}, std::int32_t{-1}, false});
    EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<std::int32_t>(list),
              (std::vector<std::int32_t>{0, 1, 2, 3}));
    // A Java list does not carry an element class as an array does, so the type asked for decides
    // the conversion, and the same list can be read as 64-bit integers.
    EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<std::int64_t>(list),
              (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_TRUE(AllLines().empty());
}

// Unlike an array, a list that fails midway still gives what was read before. With failing index
// 2, get(0) and get(1) succeed, get(2) throws, and {0, 1} is returned although the size is 5.
TEST_F(JavaConvertUtilsTest, ListFailuresKeepWhatWasRead) {
    struct Case {
        // -1 matches no index, so no get fails.
        std::int32_t failingIndex;
        bool sizeFails;
        std::vector<std::int32_t> expected;
        std::string line;
    };
    const std::vector<Case> cases = {
        {2, false, {0, 1}, "转换Java List失败: get(2) failed"},
        {-1, true, {}, "转换Java List失败: size() failed"},
    };
    for (const Case& c : cases) {
        // Both cases share one host log, so it is emptied to leave only the current case's line
        // for the comparison below.
        host_.Log().Clear();
        const JObjectRef list = JObjectRef::New("com.storelayer.tests.ThrowingList",
                                                {std::int32_t{5}, c.failingIndex, c.sizeFails});
        const auto result = JavaConvertUtils::ConvertJavaListToCSharp<std::int32_t>(list);
        // A failure in size() also gives a vector, an empty one. Only the log line tells it apart
        // from a list that is really empty.
        ASSERT_TRUE(result.has_value()) << c.line;
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(AllLines(), std::vector<std::string>{c.line});
    }
}

// --- CreateJavaList --------------------------------------------------------------------------

TEST_F(JavaConvertUtilsTest, EmptyListIsAUsableArrayList) {
    EXPECT_TRUE(JavaConvertUtils::CreateJavaList<std::int32_t>(nullptr).IsNone());
    const JObjectRef list = JavaConvertUtils::CreateJavaList(std::vector<std::string>{});
    ASSERT_FALSE(list.IsNone());
    EXPECT_EQ(list.ClassName(), "java.util.ArrayList");
    EXPECT_EQ(list.Call<std::int32_t>("size"), 0);
    // The caller gets an ordinary ArrayList that can still grow, not a fixed or read-only list.
    EXPECT_TRUE(list.Call<bool>("add", {"later"}));
    EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<std::string>(list),
              std::vector<std::string>{"later"});
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(JavaConvertUtilsTest, ListsKeepOrderAndObjects) {
    // Unsorted and with "a" twice, so sorting or dropping duplicates would show.
    const std::vector<std::string> texts{"c", "a", "b", "a"};
    const JObjectRef textList = JavaConvertUtils::CreateJavaList(texts);
    EXPECT_EQ(JavaConvertUtils::ConvertJavaListToCSharp<std::string>(textList), texts);

    const std::vector<bool> flags{false, true};
    EXPECT_EQ(
        JavaConvertUtils::ConvertJavaListToCSharp<bool>(JavaConvertUtils::CreateJavaList(flags)),
        flags);

    // A handle goes in as its Java object, not as a copy or a wrapper.
    const JObjectRef objectList =
        JavaConvertUtils::CreateJavaList(std::vector<JObjectRef>{activity_});
    EXPECT_TRUE(objectList.Call<JObjectRef>("get", {std::int32_t{0}}).IsSameObject(activity_));
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(JavaConvertUtilsTest, ListElementThatCannotReachJavaLogsOneLine) {
    // Making the proxy in C++ succeeds even though the interface does not exist; the failure comes
    // when the element is handed to Java. No partly filled list is returned then, in contrast to
    // reading a list.
    const std::vector<std::shared_ptr<ClickListener>> listeners{
        std::make_shared<ClickListener>("com.example.NoSuchListener")};
    EXPECT_TRUE(JavaConvertUtils::CreateJavaList(listeners).IsNone());
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("创建Java List失败: ", 0), 0u) << lines[0];
}

TEST_F(JavaConvertUtilsTest, RunnablesBecomeARunnableArray) {
    // A plain int is enough, since run is called directly from this thread below and not posted to
    // the UI thread.
    int runs = 0;
    const std::vector<std::shared_ptr<JRunnable>> actions{JRunnable::Make([&runs] { ++runs; })};
    const JObjectRef array = JavaConvertUtils::CreateJavaArray(actions);
    EXPECT_EQ(array.ClassName(), "[Ljava.lang.Runnable;");
    // Read back as a plain object handle. Calling run on it goes from Java back into the C++
    // action, which shows that the array holds the working proxy itself.
    const auto back = JavaConvertUtils::ConvertToCSharpArray<JObjectRef>(array);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 1u);
    (*back)[0].Call("run");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(AllLines().empty());
}

// --- ConvertToProxy --------------------------------------------------------------------------

TEST_F(JavaConvertUtilsTest, ConvertToProxyWrapsTheHandle) {
    const Wrapper wrapped = JavaConvertUtils::ConvertToProxy<Wrapper>(activity_);
    EXPECT_TRUE(wrapped.ref.IsSameObject(activity_));
    // A none handle is not filtered out beforehand: the constructor receives it and decides what
    // to do.
    EXPECT_TRUE(JavaConvertUtils::ConvertToProxy<Wrapper>(JObjectRef{}).ref.IsNone());
    // The constructor's exception reaches the caller unchanged and nothing is logged, unlike a
    // failed array or list conversion.
    EXPECT_THROW(JavaConvertUtils::ConvertToProxy<Refusing>(JObjectRef{}), std::invalid_argument);
    EXPECT_TRUE(AllLines().empty());
}

}  // namespace
}  // namespace store::testing
