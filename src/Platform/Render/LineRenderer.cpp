// Line drawing: points to pixels, widths and colours by distance along the line, one strip.
#include "Platform/Render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "Platform/Render/DrawContext.h"
#include "Platform/Render/StripMesh.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {
namespace {

// Turns a list of points into one textured or plain strip. Draw moves the points into world space,
// measures the distance travelled to each, blends width and colour by the share of the total
// length, and hands pixel-space points to AppendStrip, whose triangles the context draws. The
// setters only store values, so each Draw rebuilds its scratch vectors from the current points.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw std::invalid_argument("A line's point count cannot be negative.");
    _positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("Line point " + std::to_string(index) + " does not exist (the line has " +
                                std::to_string(PositionCount()) + ").");
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::Draw(DrawContext& context) {
    if (_positions.size() < 2) return;
    const Transform& transform = GetTransform();
    auto& world = _world;
    world.clear();
    for (const Vec3& p : _positions) world.push_back(_useWorldSpace ? p : transform.TransformPoint(p));
    // The closing copy of the first point ends up at t = 1, so the last segment returns to the
    // start with the end width and colour.
    if (_loop) world.push_back(world.front());

    // Widths and colours follow the distance travelled, so uneven spacing does not bunch them.
    _distances.assign(world.size(), 0.0f);
    for (std::size_t i = 1; i < world.size(); ++i) _distances[i] = _distances[i - 1] + (world[i] - world[i - 1]).Length();
    const float total = _distances.back();

    const Color tint = _material ? _material->GetColor() : Color{};
    const float ppu = context.PixelsPerUnit();
    auto& points = _points;
    points.clear();
    for (std::size_t i = 0; i < world.size(); ++i) {
        // Points at 0, 1 and 4 units along the line get t = 0, 0.25 and 1. When all points
        // coincide the total is 0, and the index stands in for distance; the size check above
        // keeps that divisor at 1 or more.
        const float t = total > 0.0f ? _distances[i] / total
                                     : static_cast<float>(i) / static_cast<float>(world.size() - 1);
        const float width = Lerp(_startWidth, _endWidth, t);
        points.push_back(StripPoint{context.ToPixels(world[i]), width > 0.0f ? width * ppu * 0.5f : 0.0f,
                                    ToSdlColor(Multiply(Lerp(_startColor, _endColor, t), tint)), t});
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
    AppendStrip(points, _loop, _capVertices, vertices, indices);
    // Material's constructor refuses a null shader, so only the material itself is tested here.
    context.DrawTriangles(texture, vertices, indices, _material ? _material->GetShader()->Blend() : BlendMode::Alpha);
}

}  // namespace Match3::Platform
