// Textured quads (particles) on the software renderer, drawn the cheap way with the same pixels. SDL
// draws a tinted or blended triangle through its slowest per-pixel path; drawn white and unblended it
// takes a plain texel copy. So each quad is first drawn white and unblended onto its own patch of a
// scratch texture, moved there by whole pixels (which moves SDL's pixel grid with it), and the patch is
// then put on the screen with the quad's tint and blend: blended onto the screen's surface directly
// with SDL's arithmetic where the surface is known, else copied by SDL. Either applies the per-pixel
// arithmetic of the direct draw (an upright quad SDL draws as a stretched copy, whose untinted alpha
// blend rounds otherwise than a triangle's). A quad that could land elsewhere (over the screen's top or
// left edge, or not movable exactly) is drawn directly, in its place in the order.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Match3::Platform {

class Texture;

class QuadStage {
public:
    QuadStage() = default;
    QuadStage(const QuadStage&) = delete;
    QuadStage& operator=(const QuadStage&) = delete;
    ~QuadStage();

    // Draws the batch if it is a list of textured quads (indices b, b+1, b+2, b, b+2, b+3 over four
    // vertices of one colour) on the software renderer; false, drawing nothing, otherwise. With
    // `picture` (what `texture` was bound from), a batch of turned quads is drawn white straight into
    // the read-back surface from the picture's pixels, by SDL's rules for a textured triangle (corners
    // cut to whole pixels, pixel centres sampled, the top-left rule, texel coordinates interpolated in
    // integers and cut down), instead of onto the scratch texture and read back.
    bool Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
              const int* indices, int indexCount, SDL_BlendMode blend, const Texture* picture = nullptr);

    // Makes the scratch texture and its read-back surface for `renderer` now, not in the first frame
    // that draws quads.
    void Prepare(SDL_Renderer* renderer);

    // The surface the software renderer draws on (null: unknown); patches headed there are blended
    // onto it directly, from a read-back of the scratch, with SDL's arithmetic.
    void SetScreen(SDL_Surface* screen) { _screen = screen; }

    // Frees the scratch texture (the renderer is going away or lost its textures).
    void Clear();
    // Quads drawn through the scratch texture and directly, since the start.
    std::int64_t Staged() const { return _staged; }
    std::int64_t Direct() const { return _direct; }

    static constexpr int ScratchSize = 512;

private:
    struct Patch {
        const SDL_Vertex* quad = nullptr;  // the batch's four vertices
        SDL_Rect scratch{};                // where the quad was drawn white
        SDL_Rect screen{};                 // where it goes, the same size
        SDL_Color tint{};
    };
    enum class Placement { Staged, Full, Direct };

    bool Adopt(SDL_Renderer* renderer);
    Placement Place(const SDL_Vertex* quad, Patch& patch);
    void FlushStaged(SDL_Texture* texture, SDL_BlendMode blend, const Texture* picture);
    // The staged quads drawn white into the read-back surface from `picture`; false when one of them
    // could be half of an upright rectangle, which SDL draws as a copy.
    bool DrawWhite(const Texture& picture, const SDL_Rect& used);
    void DrawDirect(SDL_Texture* texture, const SDL_Vertex* quad, SDL_BlendMode blend);

    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    SDL_Texture* _scratch = nullptr;
    SDL_Surface* _screen = nullptr;
    SDL_Surface* _readback = nullptr;  // the scratch's pixels, read back to blend from
    // Shelf packing of the patches in the scratch texture.
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    std::vector<SDL_Vertex> _moved;
    std::vector<int> _movedIndices;
    std::vector<Patch> _patches;
    std::int64_t _staged = 0;
    std::int64_t _direct = 0;
};

}  // namespace Match3::Platform
