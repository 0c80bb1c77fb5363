// The playground window's loop: input (a person's or a script's, both as SDL events), the
// phone, the ads, the panels, and the run on virtual time. Every click and panel change is a
// scenario line run through the prompt's machinery (TypedLine) and, with --record, written.

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

#include "backends/imgui_impl_sdl.h"
#include "desktop/sim/HtmlReport.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/OutputFile.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioRecorder.h"
#include "desktop/sim/TextReport.h"
#include "desktop/sim/TypedLine.h"
#include "desktop/sim/WindowEntry.h"
#include "desktop/sim/window/AdOverlay.h"
#include "desktop/sim/window/HappenedPanel.h"
#include "desktop/sim/window/PhoneView.h"
#include "desktop/sim/window/SdlWindow.h"
#include "desktop/sim/window/StorePanel.h"
#include "desktop/sim/window/WindowScript.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim {
namespace {

using namespace window;

constexpr int kWidth = 1440;
constexpr int kHeight = 900;
// A scripted window runs at a fixed pace: this much virtual time per frame of the window.
constexpr std::int64_t kScriptStepMillis = 50;
// The most virtual time one frame of the window runs at real pace (a stalled window does not
// make the game jump).
constexpr double kMostStepMillis = 250;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// Ctrl-C in the terminal leaves the window as its close button does, so that the report and
// the recorded session are still written (the JVM's own handler would end the process); the
// handler is then gone and a second Ctrl-C ends the program at once, as at the prompt.
void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SDL_Event Mouse(Uint32 type, ImVec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Sint32>(at.x);
        event.motion.y = static_cast<Sint32>(at.y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
    }
    return event;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

class Playground {
  public:
    Playground(const CliOptions& options, const std::vector<Scenario>& scenarios,
               ScenarioRecorder recorder, std::vector<ScriptStep> script)
        : options_(options),
          runner_(stack_, RunOptionsOf(options)),
          recorder_(std::move(recorder)),
          sdl_("store-sim playground", kWidth, kHeight),
          script_(std::move(script)) {
        for (const auto& scenario : scenarios) {
            for (const auto& secret : scenario.secrets) runner_.AddSecret(secret);
            for (const auto& statement : scenario.statements)
                ExecuteTyped(runner_, statement, options.maxMillis);
        }
        if (!runner_.Launched()) {
            // The launch is the session's first line, so that the replay launches the same.
            RunLine("launch first", false);
        }
        frame_.width = static_cast<float>(stack_.Host().Application().ScreenWidth());
        frame_.height = static_cast<float>(stack_.Host().Application().ScreenHeight());
        frame_.scale = (kHeight - 20) / frame_.height;
        frame_.origin = {10, 10};
        Refresh();
    }

    int Run();

  private:
    static RunOptions RunOptionsOf(const CliOptions& options) {
        RunOptions run;
        run.seed = options.seed;
        run.maxMillis = options.maxMillis;
        return run;  // the window paces the frames itself
    }

    // A click or a panel change: one scenario line, run now and recorded at its time.
    void RunLine(const std::string& line, bool timed = true) {
        const int number = recorder_.NextLine();
        const auto now = runner_.NowMillis();
        try {
            RunTypedLine(runner_, line, number, options_.maxMillis);
        } catch (const std::exception& e) {
            error_ = Masked(e.what(), runner_.Secrets());
            return;
        }
        if (timed)
            recorder_.Add(now, line);
        else
            recorder_.AddUntimed(line);
        last_ = line;
        error_.clear();
        SaveRecord();
    }

    void SaveRecord() {
        if (!options_.recordFile) return;
        if (const auto failure = WriteWhole(*options_.recordFile, recorder_.Text())) {
            error_ = *failure;
            recordFailed_ = true;
        }
    }

    void Refresh() {
        records_ = runner_.Records();
        // The new records for the font (one sorted in a little before the newest is still met).
        for (std::size_t i = coveredRecords_ > 32 ? coveredRecords_ - 32 : 0; i < records_.size();
             ++i)
            sdl_.Cover(records_[i].text);
        coveredRecords_ = records_.size();
        summary_ = Summarize(records_);
        RunEnd end;
        end.quit = runner_.Stopped() || stack_.Host().QuitRequested();
        end.listenerFailures = StoreSimulator::ListenerFailures();
        end.expectations = runner_.Failures();
        end.consentGiven = runner_.ConsentGiven();
        auto invariants = CheckInvariants(records_, end);
        happened_.Update(records_, std::move(invariants));
    }

    // The middle of the phone's box that taps the node at `path`, as last drawn.
    std::optional<ImVec2> NodeCentre(const std::string& path) const {
        const std::string tap = "player tap " + Quoted(path);
        for (const auto& box : boxes_)
            if (box.line == tap || box.line.rfind(tap + " ", 0) == 0)
                return ImVec2{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
        return std::nullopt;
    }

    void PushScript();
    void Events();
    void DrawFrame();
    void Controls();
    void Advance(double wallMillis);
    int Leave();

    const CliOptions& options_;
    DesktopStack stack_;
    Runner runner_;
    ScenarioRecorder recorder_;
    SdlWindow sdl_;
    Pointer pointer_;
    Widgets widgets_;
    StorePanel store_;
    HappenedPanel happened_;
    PhoneFrame frame_;
    std::vector<HitBox> boxes_;  // the phone's, as last drawn
    std::vector<Record> records_;
    std::size_t coveredRecords_ = 0;
    Summary summary_;
    std::vector<ScriptStep> script_;
    std::size_t nextStep_ = 0;
    std::int64_t scriptMillis_ = 0;
    std::vector<SDL_Event> releaseNext_;  // a scripted click's release, one frame after its press
    std::vector<std::string> pending_;    // lines asked for in this frame
    std::vector<std::string> shots_;      // screenshots asked for in this frame
    std::string last_;
    std::string error_;
    bool paused_ = false;
    bool showHidden_ = false;
    float speed_ = 1.0f;
    bool leave_ = false;
    bool recordFailed_ = false;
};

void Playground::PushScript() {
    for (auto& event : releaseNext_) SDL_PushEvent(&event);
    releaseNext_.clear();
    // The script's clock is the run's, and goes on at the same pace once the app has quit.
    scriptMillis_ = runner_.Stopped() ? scriptMillis_ + kScriptStepMillis : runner_.NowMillis();
    while (nextStep_ < script_.size() && script_[nextStep_].millis <= scriptMillis_) {
        const auto& step = script_[nextStep_++];
        if (step.verb == "shot") {
            shots_.push_back(step.text);
        } else if (step.verb == "quit") {
            leave_ = true;
        } else if (step.verb == "key") {
            const SDL_Keycode key = step.text == "escape"      ? SDLK_ESCAPE
                                    : step.text == "backspace" ? SDLK_BACKSPACE
                                                               : SDLK_SPACE;
            SDL_Event down = Key(SDL_KEYDOWN, key);
            SDL_PushEvent(&down);
            releaseNext_.push_back(Key(SDL_KEYUP, key));
        } else {
            ImVec2 at{step.x, step.y};
            if (step.verb == "tap") at = frame_.ToWindow({step.x, step.y});
            if (step.verb == "press" || step.verb == "node") {
                const auto centre =
                    step.verb == "press" ? widgets_.Centre(step.text) : NodeCentre(step.text);
                if (!centre) {
                    std::cerr << "store-sim: window script line " << step.line << ": no control '"
                              << step.text << "' on the window now\n";
                    continue;
                }
                at = *centre;
            }
            SDL_Event motion = Mouse(SDL_MOUSEMOTION, at);
            SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, at);
            SDL_PushEvent(&motion);
            SDL_PushEvent(&down);
            releaseNext_.push_back(Mouse(SDL_MOUSEBUTTONUP, at));
        }
    }
}

void Playground::Events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        pointer_.Event(event);
        if (event.type == SDL_QUIT) leave_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            leave_ = true;
        if (event.type != SDL_KEYDOWN || ImGui::GetIO().WantCaptureKeyboard) continue;
        const auto key = event.key.keysym.sym;
        // The Android back key, as `player back` presses it.
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE) pending_.emplace_back("player back");
        if (key == SDLK_SPACE) paused_ = !paused_;
    }
}

void Playground::Controls() {
    ImGui::Text("virtual time %s   frames %llu", Seconds(runner_.NowMillis()).c_str(),
                static_cast<unsigned long long>(runner_.Frames()));
    if (widgets_.Button(paused_ ? "resume" : "pause")) paused_ = !paused_;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160);
    ImGui::SliderFloat("speed", &speed_, 0.25f, 8.0f, "%.2fx");
    ImGui::SameLine();
    if (widgets_.Button("leave")) leave_ = true;
    ImGui::SameLine();
    ImGui::Checkbox("hidden nodes", &showHidden_);
    widgets_.Note("hidden nodes");
    if (runner_.Stopped()) ImGui::TextColored({1, 0.6f, 0.3f, 1}, "the app has quit");
    if (!last_.empty()) ImGui::TextWrapped("last: %s", last_.c_str());
    if (!error_.empty()) ImGui::TextColored({1, 0.3f, 0.3f, 1}, "%s", error_.c_str());
    ImGui::Separator();
}

void Playground::DrawFrame() {
    ImGui::NewFrame();
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    auto boxes = DrawPhone(
        draw, stack_.Runtime(), frame_, [this](std::string_view text) { sdl_.Cover(text); },
        showHidden_);
    auto ads = DrawAds(draw, frame_, summary_, records_, runner_.NowMillis());
    // A full-screen ad takes every tap while it is on screen.
    if (runner_.CoveringAd()) boxes.clear();
    boxes.insert(boxes.end(), ads.begin(), ads.end());
    boxes_ = boxes;
    if (pointer_.Clicked() && frame_.Holds(pointer_.PressedAt())) {
        if (const HitBox* box = HitAt(boxes, pointer_.ReleasedAt()))
            if (box->Holds(pointer_.PressedAt())) pending_.push_back(box->line);
    }

    const float left = frame_.Max().x + 14;
    ImGui::SetNextWindowPos({left, 10});
    ImGui::SetNextWindowSize({480, kHeight - 20});
    ImGui::Begin("store", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    Controls();
    for (auto& line : store_.Draw(widgets_)) pending_.push_back(std::move(line));
    ImGui::End();

    const float right = left + 490;
    ImGui::SetNextWindowPos({right, 10});
    ImGui::SetNextWindowSize({kWidth - right - 10, 430});
    ImGui::Begin("what happened", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    happened_.DrawState(runner_);
    ImGui::End();
    ImGui::SetNextWindowPos({right, 450});
    ImGui::SetNextWindowSize({kWidth - right - 10, kHeight - 460});
    ImGui::Begin("timeline", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    happened_.DrawTimeline();
    ImGui::End();
}

void Playground::Advance(double wallMillis) {
    if (runner_.Stopped()) return;
    std::int64_t target = runner_.NowMillis();
    if (options_.windowScript)
        target += kScriptStepMillis;
    else if (!paused_)
        target += static_cast<std::int64_t>(std::min(wallMillis, kMostStepMillis) * speed_);
    if (target == runner_.NowMillis()) return;
    try {
        runner_.AdvanceWithin(static_cast<double>(target));
    } catch (const std::exception& e) {
        error_ = e.what();
        paused_ = true;
    }
}

int Playground::Run() {
    CatchInterrupt();
    auto last = std::chrono::steady_clock::now();
    while (!leave_ && interrupted == 0) {
        PushScript();
        Events();
        sdl_.NewFrame();
        pointer_.Feed(ImGui::GetIO());
        DrawFrame();
        pointer_.EndFrame();
        sdl_.Render();
        for (const auto& shot : shots_)
            if (const auto failure = sdl_.Screenshot(shot))
                std::cerr << "store-sim: screenshot " << shot << ": " << *failure << "\n";
        shots_.clear();
        sdl_.Present();
        auto lines = std::move(pending_);
        pending_.clear();
        for (const auto& line : lines) RunLine(line);
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        Advance(wall);
        Refresh();
        if (!options_.windowScript) SDL_Delay(10);
    }
    return Leave();
}

int Playground::Leave() {
    std::signal(SIGINT, SIG_DFL);
    // As a run ends: the frames go on for a second so that work handed over finishes; the
    // recorded scenario ends at the same time, and the replay settles as well.
    if (!runner_.Stopped()) {
        recorder_.End(runner_.NowMillis());
        runner_.Settle();
    }
    SaveRecord();
    const auto result = Finish(runner_, "window", options_.seed);
    TextStyle style;
    style.colour = ColourWanted();
    PrintRun(result, std::cout, style);
    std::cout.flush();
    const bool json = !options_.jsonFile ||
                      WriteOutput(options_.jsonFile, JsonText(DocumentJson({result}), 1) + "\n");
    const bool html = !options_.htmlFile || WriteOutput(options_.htmlFile, HtmlPage({result}));
    if (recordFailed_) std::cerr << "store-sim: --record: " << error_ << "\n";
    if (!json || !html || !OutputWritten(std::cout) || recordFailed_) return 2;
    return result.Ok() ? 0 : 1;
}

}  // namespace

int RunWindow(const CliOptions& options, const std::vector<Scenario>& scenarios) {
    // The inputs are read, and the recorded file written once, before the window opens.
    std::vector<ScriptStep> script;
    if (options.windowScript) script = ReadWindowScript(*options.windowScript);
    ScenarioRecorder recorder(options.recordFile && !options.scenarios.empty()
                                  ? ReadWhole(options.scenarios.front())
                                  : std::string());
    if (options.recordFile) {
        if (const auto failure = WriteWhole(*options.recordFile, recorder.Text())) {
            std::cerr << "store-sim: --record: " << *failure << "\n";
            return 2;
        }
    }
    Playground playground(options, scenarios, std::move(recorder), std::move(script));
    return playground.Run();
}

}  // namespace store::desktop::sim
