#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/game/GameDriver.h"
#include "desktop/host/DesktopStack.h"
#include "desktop/runtime/VirtualClock.h"
#include "desktop/storesim/StoreSimulator.h"
#include "tests/support/StackTest.h"

namespace store::testing {

using desktop::GameDriver;
using desktop::GameScreens;
using desktop::StoreSimulator;

// The sample game on a fresh desktop stack per test.
class GameTest : public StackTest {
  protected:
    void SetUp() override {
        StackTest::SetUp();
        StartStack();
    }
    void TearDown() override {
        driver_.reset();  // the game before the stack it plays on
        StackTest::TearDown();
    }

    GameDriver& Play(desktop::GameOptions options = {}) {
        driver_ = std::make_unique<GameDriver>(stack_->Host(), std::move(options));
        return *driver_;
    }
    // A first launch through the consent gate, the splash screen and into the main menu.
    GameDriver& PlayToMainMenu(desktop::GameOptions options = {}) {
        GameDriver& game = Play(std::move(options));
        game.Launch();
        game.TapAllow();
        game.RunFor(5.1);  // 2 s notice, 3 s splash screen
        return game;
    }

    GameDriver& Game() { return *driver_; }
    desktop::DesktopStack& Stack() { return *stack_; }

    // "Class.method" of each store call so far.
    std::vector<std::string> StoreCalls() {
        stack_->AwaitUiIdle();
        std::vector<std::string> calls;
        for (const auto& call : StoreSimulator::Calls())
            calls.push_back(call.className.substr(call.className.rfind('.') + 1) + "." +
                            call.method);
        return calls;
    }
    long StoreCount(std::string_view call) {
        const auto calls = StoreCalls();
        return std::count(calls.begin(), calls.end(), std::string(call));
    }
    // Virtual seconds of each log line with this text.
    std::vector<double> LineTimes(std::string_view text) {
        std::vector<double> times;
        for (const auto& line : stack_->Log().Lines())
            if (line.text == text)
                times.push_back(
                    static_cast<double>(line.ticks - desktop::VirtualClock::kStartTicks) / 1e7);
        return times;
    }
    // Virtual seconds of the first journal event that starts with `prefix`; -1 when none.
    double EventTime(std::string_view prefix, double after = -1) {
        for (const auto& event : driver_->Events())
            if (event.seconds > after && event.what.rfind(prefix, 0) == 0) return event.seconds;
        return -1;
    }
    std::vector<std::string> EventTexts() {
        std::vector<std::string> texts;
        for (const auto& event : driver_->Events()) texts.push_back(event.what);
        return texts;
    }

    std::unique_ptr<GameDriver> driver_;
};

}  // namespace store::testing
