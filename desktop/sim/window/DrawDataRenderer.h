#pragma once

#include <SDL.h>
#include <imgui.h>

namespace store::desktop::sim::window {

// Dear ImGui's draw lists on an SDL_Renderer (SDL_RenderGeometryRaw). Debian's libimgui
// carries the SDL platform backend but not this renderer backend, so it is here, small.
class DrawDataRenderer {
  public:
    // Builds the font atlas into a texture of `renderer`.
    explicit DrawDataRenderer(SDL_Renderer* renderer);
    ~DrawDataRenderer();
    DrawDataRenderer(const DrawDataRenderer&) = delete;
    DrawDataRenderer& operator=(const DrawDataRenderer&) = delete;

    void Render(const ImDrawData& data);

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

}  // namespace store::desktop::sim::window
