#pragma once

#include <SDL.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "desktop/sim/window/DrawDataRenderer.h"

namespace store::desktop::sim::window {

// The SDL window with SDL's software renderer (no GPU needed: it runs under Xvfb) and Dear
// ImGui on it. Throws std::runtime_error when no window can be opened.
class SdlWindow {
  public:
    SdlWindow(const char* title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The font covers the characters of `text` from the next frame on: one it lacks has the
    // font built again with it (the game's texts and the layer's log lines are Chinese, more
    // than a fixed set of glyphs holds).
    void Cover(std::string_view text);
    // Starts a frame (building the font again first when it has to).
    void NewFrame();
    void Render();
    void Present();
    // The window as rendered, written as an RGB PNG; the failure's text, or none.
    std::optional<std::string> Screenshot(const std::string& file);
    SDL_Window* Handle() { return window_; }

  private:
    void BuildFont();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawDataRenderer> drawer_;
    std::string fontFile_;      // empty: the built-in font, Latin only
    std::set<ImWchar> wanted_;  // beyond the common Chinese set
    std::set<ImWchar> asked_;   // asked for once: not again, found or not
    ImVector<ImWchar> ranges_;  // the font's glyph ranges (the atlas reads them)
    bool rebuild_ = false;
};

// The mouse as the window's events tell it, real or pushed: ImGui reads it from here rather
// than from SDL's own state, which events pushed by a script do not move.
class Pointer {
  public:
    void Event(const SDL_Event& event);
    // Hands the position and the button to ImGui; a press and release in one frame still
    // shows ImGui one frame with the button down.
    void Feed(ImGuiIO& io);
    // A click that ended in this frame: where it started and ended.
    bool Clicked() const { return clicked_; }
    ImVec2 PressedAt() const { return pressedAt_; }
    ImVec2 ReleasedAt() const { return releasedAt_; }
    void EndFrame() { clicked_ = false; }

  private:
    ImVec2 at_{-1, -1};
    bool down_ = false;
    bool pressedInFrame_ = false;
    bool clicked_ = false;
    ImVec2 pressedAt_;
    ImVec2 releasedAt_;
};

}  // namespace store::desktop::sim::window
