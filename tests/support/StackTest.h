#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/host/DesktopStack.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::testing {

// A Java test on the whole desktop stack, which each test starts afresh; it ends with the test.
class StackTest : public desktop::JvmTest {
  protected:
    void TearDown() override {
        stack_.reset();
        JvmTest::TearDown();
    }

    // A new stack (which resets the simulated store), then `screen` after one frame.
    void OpenStack(std::string_view screen, desktop::StackOptions options = {}) {
        StartStack(std::move(options));
        ShowScreen(screen);
    }
    void StartStack(desktop::StackOptions options = {}) {
        stack_ = std::make_unique<desktop::DesktopStack>(std::move(options));
    }
    void ShowScreen(std::string_view screen) {
        stack_->Runtime().ChangeScreenText(screen);
        stack_->Step();
    }

    static VivoSDKManager& Manager() { return VivoSDKManager::Instance(); }
    void Run(double seconds) { stack_->RunFor(seconds); }
    // Log lines with exactly this text.
    std::size_t Lines(std::string_view text) const { return stack_->Log().Count(text); }
    // Log lines whose text starts with `prefix`, in order.
    std::vector<desktop::LogLine> LinesStartingWith(std::string_view prefix) const {
        std::vector<desktop::LogLine> lines;
        for (const auto& line : stack_->Log().Lines())
            if (line.text.starts_with(prefix)) lines.push_back(line);
        return lines;
    }
    // Calls the simulated store received of one method of one Java class (full name).
    static int StoreCalls(std::string_view className, std::string_view method) {
        const auto calls = desktop::StoreSimulator::Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.className == className && call.method == method;
        }));
    }

    std::unique_ptr<desktop::DesktopStack> stack_;
};

}  // namespace store::testing
