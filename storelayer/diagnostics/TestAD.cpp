/*
 * Collects the console's lines in one growing text and shows it from the main loop. ShowMessage
 * appends a line under messageMutex_, sets hasMessage and logs the text; a later Tick copies the
 * text, clears the flag and updates the display. The SDK buttons write their lines through the
 * same path and ask the manager to act, if there is one.
 */
#include "storelayer/diagnostics/TestAD.h"

#include <string>
#include <string_view>

#include "storelayer/ads/UiThreadPort.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/Text.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::Script::Test {
namespace {

std::string Colored(std::string_view colour, const std::string& text) {
    std::string marked;
    // The 16 extra bytes are the fixed markup: 7 before the colour, 1 after it and 8 to close.
    marked.reserve(text.size() + colour.size() + 16);
    marked.append("<color=").append(colour).append(">").append(text).append("</color>");
    return marked;
}

void WriteToLog(const std::string& text, TestAD::LogFlag flag) {
    switch (flag) {
        case TestAD::LogFlag::Error: {
            const std::string marked = Colored("red", text);
            LogError(marked);
            LogInfo(marked);
            return;
        }
        case TestAD::LogFlag::Warning: {
            const std::string marked = Colored("yellow", text);
            LogInfo(marked);
            LogInfo(marked);
            return;
        }
        case TestAD::LogFlag::None:
        case TestAD::LogFlag::Info:
            break;
    }
    LogInfo(text);  // None, Info and any other value
}

}  // namespace

void TestAD::Create() {
    std::lock_guard lock(messageMutex_);
    message = std::string();
}

void TestAD::Start() {
    std::lock_guard lock(messageMutex_);
    message.clear();
}

void TestAD::Tick() {
    std::string text;
    TextDisplay* display = nullptr;
    {
        std::lock_guard lock(messageMutex_);
        if (!hasMessage) return;
        display = txt_info.Get();
        if (display == nullptr) {
            // Keep the change pending; say once that there is no display to show it on.
            if (!reportedNoDisplay_) {
                LogError(txt_info.IsGone()
                             ? "TestAD.txt_info: the node \"" + txt_info.NodeName() +
                                   "\" is gone; the console text is not shown"
                             : "TestAD.txt_info is not set; the console text is not shown");
            }
            reportedNoDisplay_ = true;
            return;
        }
        // Copy and flag change share one lock, so a line appended afterwards sets the flag again
        // and reaches the next Tick. The display is updated after the lock is released, so
        // appending threads do not wait for it.
        text = message;
        hasMessage = false;
    }
    display->SetText(text);
}

void TestAD::ShowMessage(const std::string& msg, LogFlag logFlag) {
    std::lock_guard lock(messageMutex_);
    AppendLocked(msg, logFlag);
}

void TestAD::AppendLocked(const std::string& msg, LogFlag logFlag) {
    hasMessage = true;
    // The text grows until it is cleared: after lines a and b, the second write logs both, marked
    // by the flag of b alone.
    message.append(msg).push_back('\n');
    // Written under the lock, so that the log sees the texts in the order of the appends.
    WriteToLog(message, logFlag);
}

void TestAD::OnClickClearInfo() {
    // One step: no line of another thread lands between the clear and the empty line, so the
    // console text is exactly one line feed afterwards.
    std::lock_guard lock(messageMutex_);
    message.clear();
    // The lock is already held and std::mutex is not recursive, so calling ShowMessage here would
    // lock it twice.
    AppendLocked("", LogFlag::None);
}

void TestAD::OnClickGetPermission() {}

void TestAD::OnClickInitSDK() {
    ShowMessage("按钮-初始化SDK", LogFlag::Info);
    // Without a manager only this step is skipped; the closing line is still written.
    if (VivoSDKManager* manager = TheManager()) manager->InitSDK();
    ShowMessage("按钮-初始化SDK结束", LogFlag::Info);
}

void TestAD::OnClickJumpGameCenter() {
    ShowMessage("跳转游戏中心(暂时无效)", LogFlag::Info);
    if (VivoSDKManager* manager = TheManager()) manager->JumpGameCenter();
}

void TestAD::OnClickRealName() {
    ShowMessage("跳转实名认证（需要接入登陆）", LogFlag::Info);
    if (VivoSDKManager* manager = TheManager()) manager->RealNameInfo();
}

VivoSDKManager* TestAD::TheManager() {
    VivoSDKManager* manager = VivoSDKManager::TryInstance();
    if (manager == nullptr) LogError(std::string("TestAD: ") + UiThreadPort::kNoOwner);
    return manager;
}

void TestAD::ShowPostId(const std::string& postId) {
    if (ReportIfGone(input_ADPostID, "TestAD.input_ADPostID")) return;
    // A null field is passed over without a message, because the tests can run without this
    // display.
    if (TextInput* field = input_ADPostID.Get()) field->SetText(postId);
}

std::shared_ptr<TestAD> TestAD::Self() {
    // shared_from_this needs the console to be owned by a shared_ptr already, so this cannot be
    // called from a constructor.
    return std::static_pointer_cast<TestAD>(shared_from_this());
}

}  // namespace store::Script::Test
