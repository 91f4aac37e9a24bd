// The frame's drawing, recorded before it is drawn, so that what did not change is not drawn again.
// The leading renderers that ask for it (backdrops, frames: pictures that rarely change) form a run
// kept as one screen-sized texture: while their draws stay the same, the texture is copied to the
// screen in one opaque blit, and otherwise drawn again from the recording first. On the software
// renderer, whose screen keeps its pixels between frames, and in a window that is not presented a
// frame found unchanged (the window keeps showing the last one), a frame whose draws are all the same
// as the last one's is not drawn at all. Either way the screen shows what drawing every command would: the
// layer is drawn by the same commands, in the same order, on a surface of the same format.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "Platform/SoftwareRender/DrawCommand.h"

namespace Match3::Platform {

class ScaledTextureCache;
class Texture;
class QuadStage;
class TurnedCopy;

class FrameLayer {
public:
    FrameLayer() = default;
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;
    ~FrameLayer();

    // Starts recording a frame on `renderer` whose first command is a clear to `colour`; copies are
    // drawn through `scaled` (blended onto `screen` where they can be, turned ones through `turned`) and
    // textured quads through `quads` (any may be null) when the frame is drawn.
    void Begin(SDL_Renderer* renderer, int width, int height, SDL_Color colour, ScaledTextureCache* scaled,
               QuadStage* quads = nullptr, SDL_Surface* screen = nullptr, TurnedCopy* turned = nullptr);
    bool Recording() const { return _recording; }
    // Keeps a copy (the texture its `picture` was bound to) or a triangle batch for the end of the frame.
    void RecordCopy(const DrawCommand& copy);
    void RecordTriangles(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount, SDL_BlendMode blend, const Texture* picture = nullptr);
    // Keeps a filled rectangle, or a change of the clip rectangle (null: none), in its place in the order.
    void RecordFill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend);
    void RecordClip(const SDL_Rect* clip);
    // The cached run ends here; later draws belong to the rest of the frame. Only the first call counts.
    void EndRun();
    // Draws what was recorded so far; the rest of the frame is drawn directly (someone draws with SDL).
    void Flush();
    // Ends the frame: draws it, unless the screen already shows exactly this.
    void End();

    // The screen may no longer show the last frame (something drew on it outside the render pass).
    void ForgetScreen() {
        _screenHolds = false;
        _unchanged = false;
    }
    // The last frame was the same as the one before and was not drawn: the screen already shows it.
    bool Unchanged() const { return _unchanged; }
    // The owner presents no frame found unchanged, so the window keeps the last one on any renderer.
    void SetWindowKeepsFrame(bool keeps) { _windowKeeps = keeps; }
    // Frees the layer's texture; the next frame draws it again.
    void Release();
    // How often the layer was drawn again, and how many frames were not drawn at all.
    std::int64_t Redraws() const { return _redraws; }
    std::int64_t Skips() const { return _skips; }

private:
    struct Draws {
        std::vector<DrawCommand> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::size_t runEnd = 0;  // commands[0, runEnd) are the cached run, the clear first
        void Clear();
    };

    // Whether the draws put the same pixels down; `wholePixels` as for SameDraw.
    static bool Same(const Draws& a, std::size_t aBegin, const Draws& b, std::size_t bBegin, std::size_t count,
                     bool wholePixels);
    static void CopyRun(const Draws& from, Draws& to);
    void Execute(const Draws& draws, std::size_t begin, std::size_t end, bool scaled) const;
    void Draw();
    void DrawRun();

    SDL_Renderer* _renderer = nullptr;
    ScaledTextureCache* _scaled = nullptr;
    QuadStage* _quads = nullptr;
    SDL_Surface* _screen = nullptr;
    TurnedCopy* _turned = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    bool _recording = false;
    bool _software = false;     // the screen keeps its pixels from one frame to the next
    bool _windowKeeps = false;  // unchanged frames are not presented: the window keeps its pixels
    bool _valid = false;        // _texture holds _held
    bool _screenHolds = false;  // the screen shows _shown
    bool _unchanged = false;    // the last End found nothing to draw
    Draws _current;
    Draws _held;   // the run the layer texture holds
    Draws _shown;  // the last frame drawn in full
    std::int64_t _redraws = 0;
    std::int64_t _skips = 0;
};

}  // namespace Match3::Platform
