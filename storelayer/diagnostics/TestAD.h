#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "storelayer/platform/Callback.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"

namespace store {

class VivoSDKManager;
class VivoAdErrorObjectAgent;

namespace Script::Test {

// The SDK test console: a screen whose buttons start the SDKs, run a load-and-show test of
// five ad kinds, open the game centre and the real-name query, and clear the console. Every
// step and every ad event a test hears becomes one line of the console text, which fills
// `txt_info` and is written to the log whole.
//
// The buttons and the display refresh run on the main loop thread; the ad handlers append
// from the SDK's Java threads. The console text and its changed-flag are guarded together,
// so an append with its log write, a clear and a refresh each happen as one step, and the log
// receives the texts in the order the lines were appended.
class TestAD final : public Component {
  public:
    // How a line's console text goes to the log. The console text itself never carries
    // markup.
    enum class LogFlag : std::int32_t { None = 0, Error = 1, Warning = 2, Info = 3 };

    void Create() override;
    void Start() override;
    // The display refresh: at most one SetText per frame, however many lines came in.
    void Tick() override;

    // The ten buttons.
    void OnClickClearInfo();
    void OnClickGetPermission();
    void OnClickInitSDK();
    void OnClickShowSplashAD();
    void OnClickIntersitialAD();
    void OnClickShowInterVideoAD();
    void OnClickBannerAD();
    void OnClickShowRewardedVideoAD();
    void OnClickJumpGameCenter();
    void OnClickRealName();

    // Set by the screen data. txt_info shows the console text; input_ADPostID shows the
    // placement of the last ad test started (optional: without it the tests just run). The
    // app id and secret inputs have no operation behind them. A node destroyed with its
    // screen while the console lives on is reported, never touched.
    TextHandle txt_info;
    InputHandle input_ADPostID;
    InputHandle input_AppID;
    InputHandle input_APPSercet;

    // The registered manager, or null after the error line "TestAD: no SDK manager has been
    // created". The buttons need one; without it a press logs that and does nothing else.
    static VivoSDKManager* TheManager();

  private:
    friend struct TestADAccess;  // tests

    // Handlers for the load a test press requests. They keep the console alive. Line appends
    // `line` (Info) whatever the event carries; Failure appends `prefix` and the error's text
    // as an Error line.
    auto Line(std::string line) {
        return [console = Self(), line = std::move(line)](const auto&...) {
            console->ShowMessage(line, LogFlag::Info);
        };
    }
    Callback<VivoAdErrorObjectAgent> Failure(std::string prefix);

    // The two interstitial tests: the same handlers, with lines naming the unit's kind
    // ("InterstitialAD") and the manager's field "AD_<kind>".
    template <class Unit>
    void TestInterstitial(const std::string& postId, std::shared_ptr<Unit> VivoSDKManager::*field,
                          const std::string& kind);

    // Appends `msg` and a line feed, then logs the whole console text as `logFlag` says.
    // Any thread.
    void ShowMessage(const std::string& msg, LogFlag logFlag);
    // The same with the lock held.
    void AppendLocked(const std::string& msg, LogFlag logFlag);
    void ShowPostId(const std::string& postId);
    std::shared_ptr<TestAD> Self();

    std::mutex messageMutex_;
    std::string message;      // guarded by messageMutex_
    bool hasMessage = false;  // guarded by messageMutex_
    bool reportedNoDisplay_ = false;
};

}  // namespace Script::Test
}  // namespace store
