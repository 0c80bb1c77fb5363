/*
 * Runs Dear ImGui in a window with a software renderer and keeps the mouse state that ImGui is
 * given. A frame goes NewFrame, Pointer::Feed, ImGui drawing, Render, then Present, with
 * Screenshot between the last two because it reads back the rendered pixels. Cover only marks
 * missing glyphs while a frame is being drawn; the next NewFrame rebuilds the atlas before ImGui
 * uses it again. Window, renderer and ImGui context live as long as the SdlWindow, while the
 * drawer is replaced with each font build.
 */
#include "desktop/sim/window/SdlWindow.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "backends/imgui_impl_sdl.h"
#include "imgui_internal.h"

namespace store::desktop::sim::window {
namespace {

// A font with the game's Chinese texts: STORE_SIM_FONT, else one of Debian's CJK fonts; none:
// the built-in font (Latin only).
std::string FontFile() {
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("STORE_SIM_FONT")) candidates.emplace_back(chosen);
    candidates.emplace_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    candidates.emplace_back("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    candidates.emplace_back("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    for (const auto& path : candidates) {
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing, so a bad STORE_SIM_FONT just falls through to the next candidate.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return "";
}

constexpr float kFontSize = 15.0f;

}  // namespace

SdlWindow::SdlWindow(const char* title, int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL cannot start its video: ") + SDL_GetError());
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // Both failures end here, since renderer_ stays null without a window. The destructor does not
    // run when a constructor throws, so cleanup is done by hand, after copying the error text that
    // later SDL calls may replace.
    if (renderer_ == nullptr) {
        const std::string why = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("no window: " + why);
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the window's own, the same every time
    ImGui::StyleColorsDark();
    fontFile_ = FontFile();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    BuildFont();
}

SdlWindow::~SdlWindow() {
    // The drawer was built on renderer_, so it has to go first; left to member destruction, it
    // would outlive the renderer.
    drawer_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    drawer_.reset();
    io.Fonts->Clear();
    ImFont* font = nullptr;
    if (!fontFile_.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
        for (const ImWchar c : wanted_) builder.AddChar(c);
        // BuildRanges appends and ends its list with a zero. Without the clear, the old zero would
        // end the list early and hide the new ranges.
        ranges_.clear();
        builder.BuildRanges(&ranges_);
        font = io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), kFontSize, nullptr, ranges_.Data);
    }
    // Null means no file was found or it did not load. Emptying fontFile_ makes Cover return at
    // once and later builds go straight to the built-in font.
    if (font == nullptr) {
        fontFile_.clear();
        io.Fonts->AddFontDefault();
    }
    drawer_ = std::make_unique<DrawDataRenderer>(renderer_);
    rebuild_ = false;
}

void SdlWindow::Cover(std::string_view text) {
    if (fontFile_.empty()) return;
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, at, end);
        if (length <= 0) break;
        at += length;
        // ASCII is already in the common Chinese ranges, and values above 0xFFFF do not fit a
        // 16-bit ImWchar.
        if (c < 0x80 || c > 0xFFFF) continue;
        const auto glyph = static_cast<ImWchar>(c);
        // A character enters asked_ only if the font lacks it, and insert succeeds only the first
        // time. One the font file does not have therefore costs a single rebuild, not one per
        // frame.
        if (font->FindGlyphNoFallback(glyph) != nullptr || !asked_.insert(glyph).second) continue;
        wanted_.insert(glyph);
        rebuild_ = true;
    }
}

void SdlWindow::NewFrame() {
    if (rebuild_) BuildFont();
    ImGui_ImplSDL2_NewFrame();
}

void SdlWindow::Render() {
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_, 24, 26, 30, 255);
    SDL_RenderClear(renderer_);
    drawer_->Render(*ImGui::GetDrawData());
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
}

std::optional<std::string> SdlWindow::Screenshot(const std::string& file) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return SDL_GetError();
    // RGB24 takes three bytes a pixel with unpadded rows: 1440 by 900 needs 3,888,000 bytes at a
    // pitch of 4,320.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), width * 3) !=
        0)
        return SDL_GetError();
    if (stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3) == 0)
        return "cannot write " + file;
    return std::nullopt;
}

void Pointer::Event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            at_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            at_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            down_ = true;
            pressedInFrame_ = true;
            pressedAt_ = at_;
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a left press seen before it is no click.
            if (event.button.button != SDL_BUTTON_LEFT || !down_) break;
            at_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            down_ = false;
            clicked_ = true;
            releasedAt_ = at_;
            break;
        case SDL_WINDOWEVENT:
            // ImGui takes -FLT_MAX as no mouse, so nothing stays hovered.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) at_ = {-FLT_MAX, -FLT_MAX};
            break;
        default:
            break;
    }
}

void Pointer::Feed(ImGuiIO& io) {
    io.MousePos = at_;
    io.MouseDown[0] = down_ || pressedInFrame_;
    pressedInFrame_ = false;
}

}  // namespace store::desktop::sim::window
