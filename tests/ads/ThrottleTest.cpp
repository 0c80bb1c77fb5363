#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "AdUnitKinds.h"
#include "desktop/runtime/DesktopHost.h"
#include "storelayer/platform/Services.h"

namespace store::testing {
namespace {

// The throttle on a desktop that does not play the phone: only the clock is involved, no Java and
// no SDK manager.
class ThrottleTest : public ::testing::TestWithParam<AdUnitKind> {
  protected:
    static desktop::HostOptions Desktop() {
        desktop::HostOptions options;
        options.mobilePlatform = false;
        return options;
    }

    std::shared_ptr<ADBridge> Make() { return GetParam().make("5f0a1b2c3d4e5f60718293a4b5c6d7e8"); }
    void Advance(std::int64_t ticks) { host_.Clock().Advance(ticks); }

    desktop::DesktopHost host_{Desktop()};
};

// Reads the scripted times in order, then stays at the last one.
class ScriptedClock final : public IClock {
  public:
    explicit ScriptedClock(std::deque<std::int64_t> readings) : readings_(std::move(readings)) {}
    std::int64_t UtcNowTicks() const override {
        const std::int64_t now = readings_.front();
        if (readings_.size() > 1) readings_.pop_front();
        return now;
    }

  private:
    mutable std::deque<std::int64_t> readings_;
};

// Installs `clock` in place of the host's for one scope.
class UseClock {
  public:
    explicit UseClock(IClock& clock) : saved_(InstalledServices()) {
        Services services = saved_;
        services.clock = &clock;
        InstallServices(services);
    }
    ~UseClock() { InstallServices(saved_); }
    UseClock(const UseClock&) = delete;
    UseClock& operator=(const UseClock&) = delete;

  private:
    Services saved_;
};

TEST_P(ThrottleTest, ANewUnitCanLoadAtOnceWithTheDefaultWindow) {
    const auto unit = Make();
    EXPECT_TRUE(unit->IsCanLoadAD());
    EXPECT_EQ(unit->fetchTimeout.load(), 3000);
}

TEST_P(ThrottleTest, TheWindowLastsFetchTimeoutMillisecondsOnTheClock) {
    constexpr std::int64_t kMs = kTicksPerMillisecond;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t fetchTimeout;
        std::int64_t after;  // ticks after the load request
        bool canLoad;
    };
    const Case cases[] = {
        {3000, 0, false},
        {3000, 3000 * kMs - 1, false},
        {3000, 3000 * kMs, true},
        {1, 0, false},
        {1, kMs, true},
        {0, 0, true},
        {-1000, 0, true},
        {kMin, 0, true},
        // 32-bit arithmetic would wrap here.
        {kMax, 0, false},
        {kMax, std::int64_t{kMax} * kMs - 1, false},
        {kMax, std::int64_t{kMax} * kMs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "fetchTimeout " << c.fetchTimeout << ", +" << c.after << " ticks");
        const auto unit = Make();
        unit->fetchTimeout = c.fetchTimeout;
        unit->LoadAD("id");
        Advance(c.after);
        EXPECT_EQ(unit->IsCanLoadAD(), c.canLoad);
        // Nothing but a new request moves the window.
        EXPECT_EQ(unit->IsCanLoadAD(), c.canLoad);
    }
}

TEST_P(ThrottleTest, EveryRequestRestartsTheWindow) {
    const auto unit = Make();
    unit->LoadAD();
    Advance(2000 * kTicksPerMillisecond);
    unit->LoadAD();
    Advance(2000 * kTicksPerMillisecond);
    EXPECT_FALSE(unit->IsCanLoadAD());
    Advance(1000 * kTicksPerMillisecond);
    EXPECT_TRUE(unit->IsCanLoadAD());
}

TEST_P(ThrottleTest, LoadWithoutAnIdRenewsTwiceAndTheSecondRenewalStands) {
    constexpr std::int64_t kWindow = 3000 * kTicksPerMillisecond;
    const auto unit = Make();
    // The two renewals read 1000 and 5000; the two tests after them read the last tick of the
    // window that the second renewal opened, and the first tick after it.
    ScriptedClock clock({1000, 5000, 5000 + kWindow - 1, 5000 + kWindow});
    UseClock use(clock);
    unit->LoadAD();
    EXPECT_FALSE(unit->IsCanLoadAD());
    EXPECT_TRUE(unit->IsCanLoadAD());
}

TEST_P(ThrottleTest, OffTheMobilePlatformRequestsOnlyRenewTheWindow) {
    // No SDK manager exists: a request that went past the platform test would fail.
    const auto unit = Make();
    unit->fetchTimeout = 0;  // the interstitial and rewarded units would refuse with an error
    EXPECT_NO_THROW(unit->LoadAD("id"));
    EXPECT_NO_THROW(unit->LoadAD());
    unit->fetchTimeout = 3000;
    EXPECT_NO_THROW(unit->LoadAD("id"));
    EXPECT_FALSE(unit->IsCanLoadAD());
    EXPECT_NO_THROW(unit->ShowAD());
    EXPECT_NO_THROW(unit->DestroyAD());
    EXPECT_TRUE(host_.Log().Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(AllUnits, ThrottleTest, ::testing::ValuesIn(AllAdUnitKinds()), KindName);

}  // namespace
}  // namespace store::testing
