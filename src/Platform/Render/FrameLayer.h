// The bottom of the world picture kept as one screen-sized texture. The leading renderers that ask for
// it (backdrops, frames: pictures that rarely change) are recorded instead of drawn; when their draws
// are the same as those the layer holds, the layer is copied to the screen in one opaque blit, and
// otherwise it is drawn again from the recording first. What ends up on the screen is the same either
// way: the layer is drawn by the same commands, in the same order, on a surface of the same format.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "Platform/Render/DrawCommand.h"

namespace Match3::Platform {

class FrameLayer {
public:
    FrameLayer() = default;
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;
    ~FrameLayer();

    // Starts recording a frame on `renderer` whose first command is a clear to `colour`.
    void Begin(SDL_Renderer* renderer, int width, int height, SDL_Color colour);
    bool Recording() const { return _recording; }
    void RecordCopy(const DrawCommand& copy);
    void RecordTriangles(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount, SDL_BlendMode blend);
    // Ends the recording: puts the recorded draws on the screen, through the layer when there is more
    // than the clear. Does nothing when not recording.
    void Finish();

    // Frees the layer's texture; the next frame draws it again.
    void Release();
    // How often the layer was drawn again, for tests and benchmarks.
    std::int64_t Redraws() const { return _redraws; }

private:
    struct Draws {
        std::vector<DrawCommand> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear();
    };

    bool SameAsHeld() const;
    void Replay(const Draws& draws) const;

    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    bool _recording = false;
    bool _valid = false;  // _texture holds _held
    Draws _current;
    Draws _held;
    std::int64_t _redraws = 0;
};

}  // namespace Match3::Platform
