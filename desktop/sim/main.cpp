// The simulator: boots the whole desktop stack (host runtime, embedded JVM, Android stand-ins,
// simulated store SDK) with the layer on top, runs a launch scenario on virtual time, prints a
// timeline of what every thread did and a summary, and exits non-zero when an invariant breaks.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/host/DesktopStack.h"
#include "desktop/runtime/VirtualClock.h"
#include "desktop/storesim/StoreSimulator.h"
#include "sdk/VivoSDKManager.h"

namespace {

using store::desktop::DesktopStack;
using store::desktop::StoreSimulator;

constexpr std::string_view kLaunchScreen = R"({"screen": "Launch", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager",
                                    "fields": {"loginAndRealName": true}}]}]})";

struct Event {
    std::int64_t millis;
    std::string thread;
    std::string what;
};

std::vector<Event> Timeline(DesktopStack& stack) {
    std::vector<Event> events;
    auto add = [&](const std::vector<store::desktop::SdkCall>& calls, std::string_view kind) {
        for (const auto& call : calls) {
            std::string what(kind);
            what += " " + call.className.substr(call.className.rfind('.') + 1) + "." + call.method + "(";
            // The store hands the login its auth token; the timeline does not show it.
            const bool login = call.method == "onVivoAccountLogin";
            for (std::size_t i = 0; i < call.args.size(); ++i)
                what += (i ? ", " : "") + (login && i == 2 ? std::string("<token>") : call.args[i]);
            events.push_back({call.time, call.thread, what + ")"});
        }
    };
    add(StoreSimulator::Calls(), "sdk call");
    add(StoreSimulator::Deliveries(), "sdk event");
    for (const auto& line : stack.Log().Lines()) {
        const auto millis = (line.ticks - store::desktop::VirtualClock::kStartTicks) / 10'000;
        events.push_back({millis, line.thread,
                          std::string("log ") + store::desktop::LevelName(line.level) + ": " +
                              line.text});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.millis < b.millis; });
    return events;
}

int Run() {
    DesktopStack stack;
    auto& runtime = stack.Runtime();
    runtime.ChangeScreenText(kLaunchScreen);
    stack.Step();

    StoreSimulator::AnswerLogin("player", "10086001", "token-not-for-logs", 300);
    StoreSimulator::AnswerRealName(true, 18, 200);
    StoreSimulator::AnswerExitCancel(800);
    StoreSimulator::AnswerExitConfirm(800);

    auto& manager = store::VivoSDKManager::Instance();
    manager.InitSDK();
    stack.RunFor(3.0);
    stack.Host().PressBackKey();  // the player backs out and thinks again
    stack.RunFor(2.0);
    manager.JumpGameCenter();
    stack.RunFor(1.0);
    stack.Host().PressBackKey();  // and this time confirms
    stack.RunFor(2.0);

    const auto timeline = Timeline(stack);
    std::cout << "timeline (virtual ms, thread, what):\n";
    for (const auto& e : timeline)
        std::cout << "  " << e.millis << "\t" << e.thread << "\t" << e.what << "\n";

    std::map<std::string, int> calls;
    for (const auto& call : StoreSimulator::Calls()) ++calls[call.method];
    std::cout << "summary:\n";
    for (const auto& [method, count] : calls) std::cout << "  sdk " << method << ": " << count << "\n";
    std::cout << "  log lines: " << stack.Log().Lines().size() << " ("
              << stack.Log().Count(store::LogLevel::Error) << " errors)\n";
    std::cout << "  quit: " << (stack.Host().HasQuit() ? "yes" : "no") << "\n";

    // Invariants of this scenario.
    std::vector<std::string> broken;
    if (!stack.Host().HasQuit()) broken.push_back("the confirmed exit did not quit");
    if (stack.Log().Count(store::LogLevel::Error) != 0) broken.push_back("error lines were logged");
    for (const auto& line : stack.Log().Texts())
        if (line.find("token-not-for-logs") != std::string::npos)
            broken.push_back("the auth token reached the log");
    for (const auto& e : timeline)
        if (e.what.find("token-not-for-logs") != std::string::npos)
            broken.push_back("the auth token reached the timeline");
    for (const auto& failure : StoreSimulator::ListenerFailures())
        broken.push_back("a listener threw: " + failure);
    for (const auto& b : broken) std::cout << "INVARIANT BROKEN: " << b << "\n";
    return broken.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--help") {
        std::cout << "usage: store-sim\n  runs the built-in launch scenario and prints its timeline\n";
        return 0;
    }
    try {
        return Run();
    } catch (const std::exception& e) {
        std::cerr << "store-sim: " << e.what() << "\n";
        return 2;
    }
}
