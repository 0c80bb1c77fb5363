/*
 * Carries Dear ImGui's output to the screen through SDL. The constructor uploads the font atlas as
 * a texture and registers it as ImGui's texture id; Render then walks the draw lists, clips each
 * command and passes its triangles to SDL with the texture the command names. An ImGui context and
 * the SDL renderer must exist before construction and outlive the object, since the destructor
 * uses both.
 */
#include "desktop/sim/window/DrawDataRenderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace store::desktop::sim::window {

DrawDataRenderer::DrawDataRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, which is the
    // layout ImGui hands out.
    font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                              height);
    if (font_ == nullptr)
        throw std::runtime_error(std::string("no font texture: ") + SDL_GetError());
    // The pitch is in bytes: four for each pixel of a row.
    SDL_UpdateTexture(font_, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(font_, SDL_ScaleModeLinear);
    io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
}

DrawDataRenderer::~DrawDataRenderer() {
    // The id is cleared first so that the atlas does not keep pointing at a destroyed texture.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    SDL_DestroyTexture(font_);
}

void DrawDataRenderer::Render(const ImDrawData& data) {
    const float width = data.DisplaySize.x;
    const float height = data.DisplaySize.y;
    // Nothing can be drawn on an empty display, such as that of a minimised window.
    if (width <= 0 || height <= 0) return;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and calling
                // it would crash.
                if (command.UserCallback != ImDrawCallback_ResetRenderState)
                    command.UserCallback(list, &command);
                continue;
            }
            // ClipRect holds two corners, not a size. It is shifted by the display's position and
            // cut to its bounds: on a display 800 wide, -10 to 900 becomes 0 to 800.
            const float left = std::max(0.0f, command.ClipRect.x - data.DisplayPos.x);
            const float top = std::max(0.0f, command.ClipRect.y - data.DisplayPos.y);
            const float right = std::min(width, command.ClipRect.z - data.DisplayPos.x);
            const float bottom = std::min(height, command.ClipRect.w - data.DisplayPos.y);
            if (right <= left || bottom <= top) continue;
            const SDL_Rect clip{static_cast<int>(left), static_cast<int>(top),
                                static_cast<int>(right - left), static_cast<int>(bottom - top)};
            SDL_RenderSetClipRect(renderer_, &clip);
            // The command's indexes count from its own VtxOffset, so the base pointer moves there
            // and the vertex count passed below shrinks by as much. Position, colour and texture
            // coordinates are interleaved, hence the shared stride of one ImDrawVert.
            const ImDrawVert* first = vertices + command.VtxOffset;
            const auto* bytes = reinterpret_cast<const char*>(first);
            SDL_RenderGeometryRaw(
                renderer_, static_cast<SDL_Texture*>(command.GetTexID()),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, pos)),
                sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(bytes + offsetof(ImDrawVert, col)),
                sizeof(ImDrawVert),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, uv)),
                sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(command.VtxOffset),
                list->IdxBuffer.Data + command.IdxOffset, static_cast<int>(command.ElemCount),
                sizeof(ImDrawIdx));
        }
    }
    // The clip is renderer state and would otherwise cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace store::desktop::sim::window
