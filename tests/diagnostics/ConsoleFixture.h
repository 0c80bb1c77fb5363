#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/diagnostics/TestAD.h"
#include "storelayer/platform/Text.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/StackTest.h"

namespace store::Script::Test {

// Reaches the console's private ShowMessage, for the log flags no button uses.
struct TestADAccess {
    static void ShowMessage(TestAD& console, const std::string& msg, TestAD::LogFlag flag) {
        console.ShowMessage(msg, flag);
    }
};

// The desktop stack with the manager on the first screen and the console beside it, its text
// display and post id field set; the SDK is started once (the units exist).
class ConsoleTest : public testing::StackTest {
  protected:
    static constexpr std::string_view kScreen = R"({"screen": "Console", "nodes": [
        {"name": "SDK", "keep": true, "components": [{"type": "VivoSDKManager"}]},
        {"name": "Canvas", "children": [
            {"name": "Info", "text": ""},
            {"name": "PostId", "input": ""},
            {"name": "Console", "components": [{"type": "TestAD", "fields": {
                "txt_info": "Canvas/Info", "input_ADPostID": "Canvas/PostId"}}]}]}]})";

    void SetUp() override {
        StackTest::SetUp();
        OpenStack(kScreen);
        Manager().InitSDK();
        stack_->Step();
    }

    TestAD& Console() {
        auto* console = stack_->Runtime().FindComponent<TestAD>("Console", "TestAD");
        if (console == nullptr) throw std::logic_error("no console on the screen");
        return *console;
    }
    std::string Display() { return stack_->Runtime().GetNode("Canvas/Info").Text()->Text(); }
    TextInput& PostIdField() { return *stack_->Runtime().GetNode("Canvas/PostId").Input(); }
    void Frame() { stack_->Step(); }

    // Log lines from `from` on (an index into the log).
    std::vector<desktop::LogLine> LogFrom(std::size_t from) const {
        auto lines = stack_->Log().Lines();
        if (from >= lines.size()) return {};
        return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
    }
    std::size_t LogSize() const { return stack_->Log().Lines().size(); }

    // Calls of one bridge class ("BannerADShowBridge") by method name.
    static int Calls(std::string_view bridgeClass, std::string_view method) {
        return StoreCalls("com.my.vivos.sdk.bridge." + std::string(bridgeClass), method);
    }
};

// Lines joined into a console text: each ends with a line feed.
inline std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

}  // namespace store::Script::Test
