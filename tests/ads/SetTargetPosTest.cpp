/*
 * Follows an ad rectangle from SetTargetPos to the Java call. The rectangle arrives in UI units
 * with its pivot measured from the bottom-left of the screen. It is stored in adPos as left, top,
 * width and height in pixels from the top-left, and a later LoadAD sends that frame. The tests
 * also cover the log line under another locale, a null rectangle and the replacement of an earlier
 * frame.
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/platform/UIRect.h"

namespace store::testing {
namespace {

// A rectangle of a screen-overlay root: pixels are UI units times `scale`.
class OverlayRect final : public UIRect {
  public:
    OverlayRect(Vec2 size, Vec2 pivot, float scale) : size_(size), pivot_(pivot), scale_(scale) {}
    Vec2 Size() const override { return size_; }
    Vec2 PivotScreenPosition() const override { return pivot_; }
    std::optional<float> EnclosingRootScale() const override { return scale_; }

  private:
    Vec2 size_;
    Vec2 pivot_;
    float scale_;
};

// 600 x 300 pixels with its top-left corner at (100, 200) from the top-left of a 2340-pixel tall
// screen: the pivot (its centre) is at (400, 2340 - 350) from the bottom-left.
OverlayRect AdRect() {
    // At scale 2 the size 300 x 150 becomes 600 x 300 pixels. The left edge is 400 - 300 = 100 and
    // the top is 2340 - (1990 + 150) = 200.
    return OverlayRect({300, 150}, {400, 1990}, 2.0f);
}

// Decimal comma, as in German; digit grouping with points, which the line must not use.
class CommaPunct final : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a line that honoured this would show 2.000 where the test expects
    // 2000.
    std::string do_grouping() const override { return "\3"; }
};

// Swaps the process-wide C++ locale for one scope. std::locale::global returns the previous
// locale, which the destructor puts back even when a fatal assertion leaves the test early.
// Copying is disabled because each copy would restore the locale once more.
class GlobalLocale {
  public:
    explicit GlobalLocale(const std::locale& locale) : saved_(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(saved_); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

  private:
    std::locale saved_;
};

using SetTargetPosTest = AdUnitTest;

TEST_F(SetTargetPosTest, TheFrameOfTheRectangleIsKeptLoggedAndSent) {
    CreateManager();
    const auto native = std::make_shared<NativeTemplateAD>("id");
    const OverlayRect rect = AdRect();
    native->SetTargetPos(&rect);

    const auto frame = native->adPos.Load();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(*frame, (NativeTemplateAD::AdPosition{100, 200, 600, 300}));
    EXPECT_EQ(host_->Log().Texts(), std::vector<std::string>{"show:(100.0, 200.0)"});

    native->LoadAD("id");
    AwaitUi();
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    const auto calls = CallsOn("NativeTemplateADShowBridge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(3), "[100, 200, 600, 300]");
}

TEST_F(SetTargetPosTest, TheLineUsesTheDecimalSeparatorOfTheCurrentLocale) {
    const auto native = std::make_shared<NativeTemplateAD>("id");
    // The new locale owns the facet and deletes it with its last copy, because the facet is
    // created with a reference count of zero.
    const GlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
    // The left edge is -1700 - 300 = -2000 and the top 2340 - (1990 + 150) = 200. Four digits are
    // needed to reveal unwanted grouping, and the negative sign shows that positions off the
    // screen are not clamped.
    const OverlayRect rect({600, 300}, {-1700, 1990}, 1.0f);  // left edge at -2000
    native->SetTargetPos(&rect);
    EXPECT_EQ(host_->Log().Texts(), std::vector<std::string>{"show:(-2000,0, 200,0)"});
}

TEST_F(SetTargetPosTest, NoRectangleIsReportedAndKeepsTheEarlierFrame) {
    CreateManager();
    const auto native = std::make_shared<NativeTemplateAD>("id");
    native->SetTargetPos(nullptr);
    EXPECT_EQ(native->adPos.Load(), nullptr);

    const OverlayRect rect = AdRect();
    native->SetTargetPos(&rect);
    const auto kept = native->adPos.Load();
    native->SetTargetPos(nullptr);
    // Compares pointers, so a null rectangle must leave the very same frame object in place, not
    // an equal copy.
    EXPECT_EQ(native->adPos.Load(), kept);
    EXPECT_EQ(
        Lines(LogLevel::Warning),
        std::vector<std::string>(2, "NativeTemplateAD:SetTargetPos()  adTargetPosSize is null"));

    host_->Log().Clear();
    native->LoadAD("id");
    AwaitUi();
    // The kept frame still has four values, so the load does not report a missing position.
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    ASSERT_EQ(CallsOn("NativeTemplateADShowBridge").size(), 1u);
    EXPECT_EQ(CallsOn("NativeTemplateADShowBridge")[0].args.at(3), "[100, 200, 600, 300]");
}

TEST_F(SetTargetPosTest, EachCallReplacesTheFrameAndLeavesTheOldOneIntact) {
    const auto native = std::make_shared<NativeTemplateAD>("id");
    const OverlayRect first = AdRect();
    native->SetTargetPos(&first);
    const auto before = native->adPos.Load();
    // The left edge is 150 - 50 = 100 and the top is 2340 - (2300 + 25) = 15.
    const OverlayRect second({100, 50}, {150, 2300}, 1.0f);
    native->SetTargetPos(&second);

    // A reader that took the frame before the second call, as a running load action may, still
    // sees four consistent values, since a new object is stored instead of the old one being
    // edited.
    EXPECT_EQ(*before, (NativeTemplateAD::AdPosition{100, 200, 600, 300}));
    EXPECT_EQ(*native->adPos.Load(), (NativeTemplateAD::AdPosition{100, 15, 100, 50}));
}

}  // namespace
}  // namespace store::testing
