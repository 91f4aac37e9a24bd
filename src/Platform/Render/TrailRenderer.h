// A ribbon behind a moving object: the points it passed through in the last `Time` seconds of game
// time, widest and most opaque at the object, blended toward the end values along the ribbon's length,
// drawn as one triangle strip. Points live in a ring reserved up front, so following never allocates.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/StripMesh.h"

namespace Match3::Platform {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();

    // Seconds a point stays on the trail. Throws std::invalid_argument unless positive and finite.
    float Time() const { return _time; }
    void SetTime(float seconds);
    // A new point is laid when the object has moved this far from the last one.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance < 0.0f ? 0.0f : distance; }
    // Most points kept; the oldest go first when the ring is full. Throws std::invalid_argument below 2.
    int MaxPoints() const { return static_cast<int>(_ring.size()); }
    void SetMaxPoints(int count);
    // While off, no points are laid; the existing ones still age out.
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    // Start = at the object, end = the oldest point; world units.
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    void SetEndWidth(float width) { _endWidth = width; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetStartColor(Color color) { _startColor = color; }
    void SetEndColor(Color color) { _endColor = color; }

    const MaterialRef& GetMaterial() const { return _material; }
    void SetMaterial(MaterialRef material) { _material = std::move(material); }

    // Removes every point, so nothing is drawn from where the object was before.
    void Clear();
    // Points laid and not yet aged out (the object's current position not included).
    int PointCount() const { return static_cast<int>(_size); }

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Point {
        Vec3 position;
        float laidAt = 0.0f;  // game time
    };

    const Point& At(std::size_t i) const { return _ring[(_head + i) % _ring.size()]; }  // 0 = oldest
    void Push(Vec3 position, float now);
    void Expire(float now);
    float Now() const;

    float _time = 0.3f;
    float _minVertexDistance = 0.05f;
    bool _emitting = true;
    float _startWidth = 0.2f;
    float _endWidth = 0.0f;
    Color _startColor{};
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    MaterialRef _material;

    std::vector<Point> _ring;
    std::size_t _head = 0;  // index of the oldest point
    std::size_t _size = 0;
    // Scratch buffers reused between frames.
    std::vector<Vec3> _world;
    std::vector<float> _distances;
    std::vector<StripPoint> _points;
};

}  // namespace Match3::Platform
