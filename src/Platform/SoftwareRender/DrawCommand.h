// One textured rectangle or triangle batch as handed to SDL, in a form that can be kept, compared with
// the same draw of another frame and replayed. Textures are named by content, so two draws compare
// equal exactly when they put the same pixels in the same place.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Match3::Platform {

class Texture;
class ScaledTextureCache;
class QuadStage;
class TurnedCopy;

struct DrawCommand {
    enum class Kind : std::uint8_t { Clear, Copy, Triangles, Fill, Clip };

    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // what SDL draws from (null: untextured triangles)
    const Texture* picture = nullptr;  // Copy, Triangles: what `texture` was bound from, alive while the frame is drawn
    std::uint64_t content = 0;       // the texture's content id; 0 for none or unknown
    SDL_Rect source{};               // Copy: texture pixels, rows top first; Clip: the clip (empty: none)
    SDL_FRect target{};              // Copy, Fill: screen pixels; Clear: the screen's size in w and h
    double angle = 0.0;              // Copy: degrees clockwise about `centre`
    SDL_FPoint centre{};             // Copy: relative to the target's top-left corner
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color tint{255, 255, 255, 255};  // Copy: colour and alpha modulation; Clear, Fill: the colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::uint32_t firstVertex = 0;  // Triangles: ranges in the owner's vertex and index lists
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Draws a Copy command's texture rectangle; its texture's modulation and blend mode are set here. With
// `scaled`, a copy drawn at a steady size is drawn one to one from its pre-stretched copy; with `screen`
// as well (the surface the software renderer draws on, ARGB8888), such a copy, tinted or added, is
// blended onto it directly with SDL's own arithmetic; with `turned` too, so is a turned or mirrored one.
void ExecuteCopy(SDL_Renderer* renderer, const DrawCommand& copy, ScaledTextureCache* scaled = nullptr,
                 SDL_Surface* screen = nullptr, TurnedCopy* turned = nullptr);
// Draws triangles (pixel coordinates), leaving the texture or renderer blended as before: alpha. With
// `stage`, textured quads are drawn through it (from `picture`'s pixels where it can, the texture's
// source); with `screen` (as for ExecuteCopy), untextured blended triangles are drawn onto it directly.
void ExecuteTriangles(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount, SDL_BlendMode blend, QuadStage* stage = nullptr,
                      SDL_Surface* screen = nullptr, const Texture* picture = nullptr);
// Fills the whole target with an opaque colour.
void ExecuteClear(SDL_Renderer* renderer, SDL_Color colour);
// Fills a Fill command's rectangle with its colour, blended as the command says; with `screen` (as for
// ExecuteCopy), a translucent fill is blended onto it directly.
void ExecuteFill(SDL_Renderer* renderer, const DrawCommand& fill, SDL_Surface* screen = nullptr);
// Sets a Clip command's clip rectangle (an empty one: no clip).
void ExecuteClip(SDL_Renderer* renderer, const DrawCommand& clip);

// The same pixels in the same place: compares everything but the SDL texture handle, which may be a
// pre-scaled stand-in for the same content. With `wholePixels` (the software renderer, which puts an
// upright copy or a fill at its rectangle's whole pixels, the fractions cut off), such draws compare
// by those whole pixels, so a picture drifting by less than a pixel draws the same as before.
bool SameDraw(const DrawCommand& a, const DrawCommand& b, bool wholePixels = false);

}  // namespace Match3::Platform
