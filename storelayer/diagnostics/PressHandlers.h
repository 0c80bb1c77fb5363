#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "storelayer/diagnostics/TestAD.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/Callback.h"

namespace store::Script::Test {

// The handlers of one ad test press, made for the load that this press requests.
//
// A unit copies its callback fields into the listener of a load when the load is requested.
// So the press puts its handlers on the fields (Append), requests the load, and when this
// object goes (also when the request throws) exactly those handlers come off again: they
// serve that one load, once; nothing piles up across presses; and what others put on the
// fields, before or meanwhile, stays.
//
// The handlers keep the console alive. They hold the unit only weakly: the unit owns its Java
// bridge object, which holds the load's listener, which holds the handlers, and Java cannot
// collect a cycle that runs through a global reference.
class PressHandlers {
  public:
    explicit PressHandlers(std::shared_ptr<TestAD> console) : console_(std::move(console)) {}
    ~PressHandlers() {
        for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) (*undo)();
    }
    PressHandlers(const PressHandlers&) = delete;
    PressHandlers& operator=(const PressHandlers&) = delete;

    // The handlers are converted to the field's type, so a lambda can be given as it is.
    template <class... Args>
    void Append(Callback<Args...>& field, std::type_identity_t<Callback<Args...>> handlers) {
        field += handlers;
        undo_.push_back([&field, handlers] { field -= handlers; });
    }

    // Appends `line` to the console (Info), whatever the event carries.
    auto Line(std::string line) const {
        return [console = console_, line = std::move(line)](const auto&...) {
            console->ShowMessage(line, TestAD::LogFlag::Info);
        };
    }
    // Appends `prefix` and the error's text as an Error line.
    Callback<VivoAdErrorObjectAgent> Failure(std::string prefix) const {
        return [console = console_, prefix = std::move(prefix)](const VivoAdErrorObjectAgent& e) {
            console->ShowMessage(prefix + e.toString(), TestAD::LogFlag::Error);
        };
    }
    // Asks the unit that loaded the ad to show it, if that unit still exists.
    template <class Unit>
    static auto Show(const std::shared_ptr<Unit>& unit) {
        return [weak = std::weak_ptr<Unit>(unit)](const auto&...) {
            if (auto alive = weak.lock()) alive->ShowAD();
        };
    }
    template <class Unit>
    auto LineThenShow(std::string line, const std::shared_ptr<Unit>& unit) const {
        return [say = Line(std::move(line)), show = Show(unit)](const auto&... event) {
            say(event...);
            show(event...);
        };
    }
    template <class Unit>
    auto ShowThenLine(const std::shared_ptr<Unit>& unit, std::string line) const {
        return [say = Line(std::move(line)), show = Show(unit)](const auto&... event) {
            show(event...);
            say(event...);
        };
    }

  private:
    std::shared_ptr<TestAD> console_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace store::Script::Test
