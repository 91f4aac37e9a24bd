// A polyline through points in world or local space, with widths and colours blended from start to
// end along its length, optionally closed into a loop; drawn as one triangle strip.
#pragma once

#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/StripMesh.h"

namespace Match3::Platform {

class LineRenderer : public Renderer {
public:
    const std::vector<Vec3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vec3> positions) { _positions = std::move(positions); }
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with points at the origin or drops the last ones; throws std::invalid_argument below 0.
    void SetPositionCount(int count);
    // Throws std::out_of_range outside 0..PositionCount()-1.
    void SetPosition(int index, Vec3 position);

    // World space (the default) or relative to the object's transform.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Widths in world units.
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    void SetEndWidth(float width) { _endWidth = width; }
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetStartColor(Color color) { _startColor = color; }
    void SetEndColor(Color color) { _endColor = color; }
    void SetColor(Color color) { _startColor = _endColor = color; }

    // Extra vertices rounding each open end (0 = square ends).
    int CapVertices() const { return _capVertices; }
    void SetCapVertices(int count) { _capVertices = count < 0 ? 0 : count; }

    // Blend mode, tint and texture (stretched along the line); without one, plain alpha-blended colours.
    const MaterialRef& GetMaterial() const { return _material; }
    void SetMaterial(MaterialRef material) { _material = std::move(material); }

    void Draw(DrawContext& context) override;

private:
    std::vector<Vec3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor{};
    Color _endColor{};
    int _capVertices = 0;
    MaterialRef _material;
    // Scratch buffers reused between frames.
    std::vector<Vec3> _world;
    std::vector<float> _distances;
    std::vector<StripPoint> _points;
};

}  // namespace Match3::Platform
