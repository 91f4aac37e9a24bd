// Recording, comparison and replay of the cached bottom layer.
#include "Platform/Render/FrameLayer.h"

#include <algorithm>
#include <utility>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {

// Records a frame's draws, compares them with those already painted into a texture, and repaints
// that texture only when they differ. Begin opens a recording with a clear, the Record methods
// append to it, and Finish closes it and puts the picture on the screen. _current is the frame
// being recorded and _held describes what the texture shows, which is true only while _valid is
// set. Commands keep plain texture pointers, so those textures must live until Finish has replayed
// them.
void FrameLayer::Draws::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

FrameLayer::~FrameLayer() { Release(); }

// Leaves _current and _renderer alone, because Finish calls this on a size change while the
// recorded frame still has to be drawn.
void FrameLayer::Release() {
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _valid = false;
    _held.Clear();
}

void FrameLayer::Begin(SDL_Renderer* renderer, int width, int height, SDL_Color colour) {
    if (renderer != _renderer) {
        // A texture of another renderer went with it.
        _texture = nullptr;
        _valid = false;
        _held.Clear();
        _renderer = renderer;
    }
    // After a redraw _current holds the older frame's draws, swapped in by Finish, so it must be
    // emptied before recording.
    _current.Clear();
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.target = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    clear.tint = colour;
    _current.commands.push_back(clear);
    _width = width;
    _height = height;
    _recording = true;
}

void FrameLayer::RecordCopy(const DrawCommand& copy) {
    _current.commands.push_back(copy);
    // Set after the copy, so the caller need not fill in the kind.
    _current.commands.back().kind = DrawCommand::Kind::Copy;
}

void FrameLayer::RecordTriangles(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Triangles;
    command.texture = texture;
    command.content = content;
    command.blend = blend;
    // Offsets are taken before the arrays grow. If 4 vertices and 6 indices are already stored,
    // this draw gets firstVertex 4 and firstIndex 6. Its indices still count from its own first
    // vertex, since Replay passes a pointer to that vertex.
    command.firstVertex = static_cast<std::uint32_t>(_current.vertices.size());
    command.vertexCount = static_cast<std::uint32_t>(vertexCount);
    command.firstIndex = static_cast<std::uint32_t>(_current.indices.size());
    command.indexCount = static_cast<std::uint32_t>(indexCount);
    _current.vertices.insert(_current.vertices.end(), vertices, vertices + vertexCount);
    _current.indices.insert(_current.indices.end(), indices, indices + indexCount);
    _current.commands.push_back(command);
}

bool FrameLayer::SameAsHeld() const {
    // Equal command counts also keep the loop's index within _held.
    if (!_valid || _current.commands.size() != _held.commands.size()) return false;
    for (std::size_t i = 0; i < _current.commands.size(); ++i) {
        const DrawCommand& a = _current.commands[i];
        const DrawCommand& b = _held.commands[i];
        if (!SameDraw(a, b)) return false;
        if (a.kind != DrawCommand::Kind::Triangles) continue;
        const auto sameVertex = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            return p.position.x == q.position.x && p.position.y == q.position.y && p.color.r == q.color.r &&
                   p.color.g == q.color.g && p.color.b == q.color.b && p.color.a == q.color.a &&
                   p.tex_coord.x == q.tex_coord.x && p.tex_coord.y == q.tex_coord.y;
        };
        // The held ranges are read for the current draw's counts, so this stays in bounds only if
        // SameDraw rejects commands whose counts differ.
        if (!std::equal(_current.vertices.begin() + a.firstVertex, _current.vertices.begin() + a.firstVertex + a.vertexCount,
                        _held.vertices.begin() + b.firstVertex, sameVertex) ||
            !std::equal(_current.indices.begin() + a.firstIndex, _current.indices.begin() + a.firstIndex + a.indexCount,
                        _held.indices.begin() + b.firstIndex)) {
            return false;
        }
    }
    return true;
}

// Draws on whatever target is set at the time; Finish uses it both for the layer's texture and for
// the screen.
void FrameLayer::Replay(const Draws& draws) const {
    for (const DrawCommand& command : draws.commands) {
        switch (command.kind) {
            case DrawCommand::Kind::Clear: ExecuteClear(_renderer, command.tint); break;
            case DrawCommand::Kind::Copy: ExecuteCopy(_renderer, command); break;
            case DrawCommand::Kind::Triangles:
                ExecuteTriangles(_renderer, command.texture, draws.vertices.data() + command.firstVertex,
                                 static_cast<int>(command.vertexCount), draws.indices.data() + command.firstIndex,
                                 static_cast<int>(command.indexCount), command.blend);
                break;
        }
    }
}

void FrameLayer::Finish() {
    if (!_recording) return;
    // Cleared before any drawing, so every return below leaves the recording closed.
    _recording = false;
    // A clear alone is cheaper drawn than copied.
    if (_current.commands.size() <= 1) {
        // The texture and _held stay as they are, so a later frame that matches them can still
        // reuse the layer.
        Replay(_current);
        return;
    }
    if (_texture != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(_texture, nullptr, nullptr, &w, &h);
        if (w != _width || h != _height) Release();
    }
    if (_texture == nullptr) {
        // The screen's own format, so the layer blends exactly as the screen would.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
        _valid = false;
        if (_texture == nullptr) {
            Log::Warning(std::string("[FrameLayer] No layer texture, drawing directly: ") + SDL_GetError());
            Replay(_current);
            return;
        }
        // The layer replaces the screen's pixels when copied; blending would mix in what was there
        // wherever its alpha is below full.
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    }
    if (!SameAsHeld()) {
        // Kept so that the final copy goes to the target that was set before, which need not be
        // the window.
        SDL_Texture* screen = SDL_GetRenderTarget(_renderer);
        if (SDL_SetRenderTarget(_renderer, _texture) != 0) {
            // The texture was not touched, so _held still describes it and _valid keeps its value.
            Replay(_current);
            return;
        }
        Replay(_current);
        SDL_SetRenderTarget(_renderer, screen);
        // Swapped only after the draws are in the texture. The swap avoids copying the arrays and
        // hands the old ones to the next recording, which reuses their memory.
        std::swap(_held, _current);
        _valid = true;
        ++_redraws;
    }
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
}

}  // namespace Match3::Platform
