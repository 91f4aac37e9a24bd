// Recording, comparison and drawing of the frame and its cached bottom layer.
#include "Platform/SoftwareRender/FrameLayer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {

// Records a frame as a list of commands, with the geometry of all its triangle batches pooled in
// two shared vectors, and decides at the end how much of it has to be drawn. Begin empties the
// recording and puts the clear first, the Record calls append in drawing order, and End or Flush
// closes it. End compares the recording with the last frame drawn in full and either skips it or
// draws it. Drawing takes the leading run from the layer texture, refreshed only when the run
// differs from the held one, and then executes the remaining commands.
void FrameLayer::Draws::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    runEnd = 0;
}

FrameLayer::~FrameLayer() { Release(); }

void FrameLayer::Release() {
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _valid = false;
    _held.Clear();
}

void FrameLayer::Begin(SDL_Renderer* renderer, int width, int height, SDL_Color colour, ScaledTextureCache* scaled,
                       QuadStage* quads, SDL_Surface* screen, TurnedCopy* turned) {
    if (renderer != _renderer) {
        // A texture of another renderer went with it.
        _texture = nullptr;
        _valid = false;
        _screenHolds = false;
        _held.Clear();
        _renderer = renderer;
        SDL_RendererInfo info{};
        // If the renderer's info cannot be read it counts as not software, so frames are skipped
        // only when the window keeps its picture.
        _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    _scaled = scaled;
    _quads = quads;
    _screen = screen;
    _turned = turned;
    _current.Clear();
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.target = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    clear.tint = colour;
    _current.commands.push_back(clear);
    // SIZE_MAX marks the run as still open. If EndRun is never called, the value is later cut to
    // the command count and the whole frame becomes the run.
    _current.runEnd = SIZE_MAX;
    _width = width;
    _height = height;
    _recording = true;
    _unchanged = false;
}

void FrameLayer::RecordCopy(const DrawCommand& copy) {
    // The kind is set here, so whatever kind the caller left in the command does not matter.
    _current.commands.push_back(copy);
    _current.commands.back().kind = DrawCommand::Kind::Copy;
}

void FrameLayer::RecordTriangles(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend,
                                 const Texture* picture) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Triangles;
    command.texture = texture;
    command.picture = picture;
    command.content = content;
    command.blend = blend;
    // Offsets are kept rather than pointers, since the pools may reallocate as they grow. After a
    // first batch of 4 vertices and 6 indices, the next one starts at vertex 4 and index 6; its
    // indices still count from its own first vertex.
    command.firstVertex = static_cast<std::uint32_t>(_current.vertices.size());
    command.vertexCount = static_cast<std::uint32_t>(vertexCount);
    command.firstIndex = static_cast<std::uint32_t>(_current.indices.size());
    command.indexCount = static_cast<std::uint32_t>(indexCount);
    _current.vertices.insert(_current.vertices.end(), vertices, vertices + vertexCount);
    _current.indices.insert(_current.indices.end(), indices, indices + indexCount);
    _current.commands.push_back(command);
}

void FrameLayer::RecordFill(const SDL_FRect& rect, SDL_Color colour, SDL_BlendMode blend) {
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.target = rect;
    fill.tint = colour;
    fill.blend = blend;
    _current.commands.push_back(fill);
}

void FrameLayer::RecordClip(const SDL_Rect* clip) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Clip;
    command.tint = SDL_Color{0, 0, 0, 0};
    if (clip != nullptr && clip->w > 0 && clip->h > 0) command.source = *clip;
    _current.commands.push_back(command);
}

void FrameLayer::EndRun() {
    if (_recording && _current.runEnd == SIZE_MAX) _current.runEnd = _current.commands.size();
}

bool FrameLayer::Same(const Draws& a, std::size_t aBegin, const Draws& b, std::size_t bBegin, std::size_t count,
                      bool wholePixels) {
    // A range past the end of either list counts as different, so the loop never reads outside
    // them.
    if (aBegin + count > a.commands.size() || bBegin + count > b.commands.size()) return false;
    const auto sameVertex = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.x == q.position.x && p.position.y == q.position.y && p.color.r == q.color.r &&
               p.color.g == q.color.g && p.color.b == q.color.b && p.color.a == q.color.a &&
               p.tex_coord.x == q.tex_coord.x && p.tex_coord.y == q.tex_coord.y;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const DrawCommand& x = a.commands[aBegin + i];
        const DrawCommand& y = b.commands[bBegin + i];
        if (!SameDraw(x, y, wholePixels)) return false;
        if (x.kind != DrawCommand::Kind::Triangles) continue;
        // Geometry is compared by value, each side from its own offset. Both ranges take their
        // length from x, so SameDraw must already have told batches of different sizes apart.
        const auto xv = a.vertices.begin() + x.firstVertex;
        const auto xi = a.indices.begin() + x.firstIndex;
        if (!std::equal(xv, xv + x.vertexCount, b.vertices.begin() + y.firstVertex, sameVertex) ||
            !std::equal(xi, xi + x.indexCount, b.indices.begin() + y.firstIndex)) {
            return false;
        }
    }
    return true;
}

// Needs a runEnd already cut to the command count. The geometry pools are copied whole, so the
// offsets in the copied commands stay valid unchanged.
void FrameLayer::CopyRun(const Draws& from, Draws& to) {
    to.Clear();
    to.commands.assign(from.commands.begin(), from.commands.begin() + static_cast<std::ptrdiff_t>(from.runEnd));
    to.vertices = from.vertices;
    to.indices = from.indices;
    to.runEnd = from.runEnd;
}

// With `scaled` false the helpers and the screen surface are withheld, and the commands go to the
// renderer's current target. DrawRun relies on this while the layer texture is that target.
void FrameLayer::Execute(const Draws& draws, std::size_t begin, std::size_t end, bool scaled) const {
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& command = draws.commands[i];
        switch (command.kind) {
            case DrawCommand::Kind::Clear: ExecuteClear(_renderer, command.tint); break;
            case DrawCommand::Kind::Copy:
                ExecuteCopy(_renderer, command, scaled ? _scaled : nullptr, scaled ? _screen : nullptr,
                            scaled ? _turned : nullptr);
                break;
            case DrawCommand::Kind::Fill: ExecuteFill(_renderer, command, scaled ? _screen : nullptr); break;
            case DrawCommand::Kind::Clip: ExecuteClip(_renderer, command); break;
            case DrawCommand::Kind::Triangles:
                ExecuteTriangles(_renderer, command.texture, draws.vertices.data() + command.firstVertex,
                                 static_cast<int>(command.vertexCount), draws.indices.data() + command.firstIndex,
                                 static_cast<int>(command.indexCount), command.blend, scaled ? _quads : nullptr,
                                 scaled ? _screen : nullptr, command.picture);
                break;
        }
    }
}

void FrameLayer::DrawRun() {
    const std::size_t run = _current.runEnd;
    // A clear alone is cheaper drawn than copied.
    if (run <= 1) {
        Execute(_current, 0, run, false);
        return;
    }
    if (_texture != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(_texture, nullptr, nullptr, &w, &h);
        // A layer of another size cannot be reused; releasing it also drops the held run, so the
        // code below creates and fills a new one.
        if (w != _width || h != _height) Release();
    }
    if (_texture == nullptr) {
        // The screen's own format, so the layer blends exactly as the screen would.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
        _valid = false;
        if (_texture == nullptr) {
            Execute(_current, 0, run, false);
            return;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    }
    // The run lengths are compared first because Same checks only the first `run` commands: a held
    // run of 5 would otherwise pass for a current run of 4 that matches its start.
    if (!_valid || _held.runEnd != run || !Same(_current, 0, _held, 0, run, _software)) {
        SDL_Texture* screen = SDL_GetRenderTarget(_renderer);
        if (SDL_SetRenderTarget(_renderer, _texture) != 0) {
            // Without the layer as target the run is drawn straight to the screen, and the next
            // frame tries the layer again.
            _valid = false;
            Execute(_current, 0, run, false);
            return;
        }
        Execute(_current, 0, run, false);
        // The previous target must be back before the copy below, which would otherwise draw the
        // layer onto itself.
        SDL_SetRenderTarget(_renderer, screen);
        CopyRun(_current, _held);
        _valid = true;
        ++_redraws;
    }
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
}

void FrameLayer::Draw() {
    // Flush arrives here with a run that may still be open; End has already cut it.
    if (_current.runEnd > _current.commands.size()) _current.runEnd = _current.commands.size();
    DrawRun();
    Execute(_current, _current.runEnd, _current.commands.size(), true);
}

void FrameLayer::Flush() {
    if (!_recording) return;
    // Recording stops here, so a later End for the same frame returns at once.
    _recording = false;
    Draw();
    // What is drawn directly from here on is not recorded: the next frame is drawn in full.
    _screenHolds = false;
}

void FrameLayer::End() {
    if (!_recording) return;
    _recording = false;
    // Cut before the comparison, because the shown frame's runEnd was cut too and an open SIZE_MAX
    // would never equal it.
    if (_current.runEnd > _current.commands.size()) _current.runEnd = _current.commands.size();
    // Equal command counts are required as well: a frame of 10 commands that match the first 10 of
    // a shown 12 must still be drawn, or the last two would stay visible.
    if ((_software || _windowKeeps) && _screenHolds && _current.runEnd == _shown.runEnd &&
        _current.commands.size() == _shown.commands.size() &&
        Same(_current, 0, _shown, 0, _current.commands.size(), _software)) {
        ++_skips;
        _unchanged = true;
        return;
    }
    Draw();
    // Swapping keeps the drawn frame for the next comparison without copying it; the older
    // recording left in _current is emptied by Begin.
    std::swap(_shown, _current);
    _screenHolds = true;
}

}  // namespace Match3::Platform
