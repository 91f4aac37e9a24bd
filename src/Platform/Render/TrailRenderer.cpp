// Trail sampling on the game clock and its strip.
#include "Platform/Render/TrailRenderer.h"

#include <cmath>
#include <stdexcept>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {
namespace {

// Keeps an object's recent positions, stamped with game time, in a fixed ring and turns them into
// a tapered, tinted triangle strip. Update drops aged points and lays new ones; Draw ages the ring
// again, copies it oldest first, measures each point's distance back from the object and derives
// width and colour from that. Both rely on a ring that is not empty, so the constructor sizes it
// through SetMaxPoints before anything else can run.
constexpr int DefaultMaxPoints = 64;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

TrailRenderer::TrailRenderer() { SetMaxPoints(DefaultMaxPoints); }

void TrailRenderer::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) throw std::invalid_argument("A trail's time must be positive.");
    _time = seconds;
}

// Resizing empties the trail. The scratch buffers get one slot more than the ring, 65 for 64
// points, because Draw may append the object's own position.
void TrailRenderer::SetMaxPoints(int count) {
    if (count < 2) throw std::invalid_argument("A trail keeps at least 2 points.");
    _ring.assign(static_cast<std::size_t>(count), Point{});
    _world.reserve(static_cast<std::size_t>(count) + 1);
    _distances.reserve(static_cast<std::size_t>(count) + 1);
    _points.reserve(static_cast<std::size_t>(count) + 1);
    Clear();
}

void TrailRenderer::Clear() {
    _head = 0;
    _size = 0;
}

float TrailRenderer::Now() const { return static_cast<float>(GetEngine().GetTime().GameTime()); }

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Whatever was laid before the object was switched off belongs to an earlier flight.
    Clear();
}

// When full, the oldest slot is freed and reused: with 4 slots and _head 3, _head becomes 0, _size
// 3, and the new point lands in slot 3.
void TrailRenderer::Push(Vec3 position, float now) {
    if (_size == _ring.size()) {
        _head = (_head + 1) % _ring.size();
        --_size;
    }
    _ring[(_head + _size) % _ring.size()] = Point{position, now};
    ++_size;
}

// Points are laid in time order, so the loop can stop at the first one still young enough.
void TrailRenderer::Expire(float now) {
    while (_size > 0 && now - At(0).laidAt > _time) {
        _head = (_head + 1) % _ring.size();
        --_size;
    }
}

void TrailRenderer::Update() {
    const float now = Now();
    Expire(now);
    if (!_emitting) return;
    const Vec3 position = GetTransform().Position();
    // Distance is measured from the last point laid, not the last frame, so slow movement adds up:
    // at 0.02 per frame and a minimum of 0.05, the third frame lays a point.
    if (_size == 0 || (position - At(_size - 1).position).Length() >= _minVertexDistance) Push(position, now);
}

void TrailRenderer::Draw(DrawContext& context) {
    Expire(Now());
    if (_size == 0) return;
    auto& world = _world;
    world.clear();
    for (std::size_t i = 0; i < _size; ++i) world.push_back(At(i).position);
    // The ribbon reaches the object itself, not only the last point laid.
    const Vec3 head = GetTransform().Position();
    if (_emitting && (head - world.back()).Length() > 1e-5f) world.push_back(head);
    if (world.size() < 2) return;

    _distances.assign(world.size(), 0.0f);
    // Sums backwards from the object: points at x = 0, 1, 3 give distances 3, 2, 0, so t becomes
    // 1, 0.67, 0.
    for (std::size_t i = world.size() - 1; i-- > 0;) {
        _distances[i] = _distances[i + 1] + (world[i + 1] - world[i]).Length();
    }
    const float total = _distances.front();
    // Coinciding points have no length to divide by.
    if (total <= 0.0f) return;

    const Color tint = _material ? _material->GetColor() : Color{};
    const float ppu = context.PixelsPerUnit();
    auto& points = _points;
    points.clear();
    for (std::size_t i = 0; i < world.size(); ++i) {
        const float t = _distances[i] / total;  // 0 at the object, 1 at the tail
        const float width = Lerp(_startWidth, _endWidth, t);
        points.push_back(StripPoint{context.ToPixels(world[i]), width > 0.0f ? width * ppu * 0.5f : 0.0f,
                                    ToSdlColor(Multiply(Lerp(_startColor, _endColor, t), tint)), 1.0f - t});
    }

    SDL_Texture* texture = nullptr;
    if (_material && _material->MainTexture()) {
        texture = context.Bind(*_material->MainTexture());
        if (texture == nullptr) return;
    }
    auto& vertices = context.Vertices();
    auto& indices = context.Indices();
    vertices.clear();
    indices.clear();
    AppendStrip(points, false, 0, vertices, indices);
    context.DrawTriangles(texture, vertices, indices, _material ? _material->GetShader()->Blend() : BlendMode::Alpha);
}

}  // namespace Match3::Platform
