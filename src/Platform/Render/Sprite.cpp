// Sprite validation and the shortcuts for whole-texture sprites.
#include "Platform/Render/Sprite.h"

#include <cmath>
#include <stdexcept>

namespace Match3::Platform {
namespace {

// Rectangles computed from fractions of a picture may land a hair outside it.
constexpr float Slack = 0.01f;

bool Finite(float v) { return std::isfinite(v); }

std::string Describe(PixelRect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

}  // namespace

// The checks run once the members are set, and a throw means no sprite comes into being. As there
// are no setters, a sprite that exists keeps the values that passed.
Sprite::Sprite(TextureRef texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit, SpriteBorder border)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit), _border(border) {
    if (!_texture) throw std::invalid_argument("A sprite needs a texture.");
    const auto w = static_cast<float>(_texture->Width());
    const auto h = static_cast<float>(_texture->Height());
    // The finite tests catch NaN, for which the comparisons after them would all be false and let
    // it through. Slack applies at both ends: on a texture 100 pixels wide, x 50.005 with width 50
    // reaches 100.005 and passes, while x 50.02 is refused.
    if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height) || rect.width <= 0.0f ||
        rect.height <= 0.0f || rect.x < -Slack || rect.y < -Slack || rect.x + rect.width > w + Slack ||
        rect.y + rect.height > h + Slack) {
        throw std::invalid_argument("Sprite rectangle " + Describe(rect) + " does not lie inside the " +
                                    std::to_string(_texture->Width()) + " x " + std::to_string(_texture->Height()) +
                                    " texture.");
    }
    if (!Finite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) {
        throw std::invalid_argument("Sprite pixels per unit must be positive, not " + std::to_string(pixelsPerUnit) + ".");
    }
    if (!Finite(pivot.x) || !Finite(pivot.y)) throw std::invalid_argument("Sprite pivot must be finite.");
    // Written as a negated test so that a NaN width fails it; the sum then catches infinity.
    // Borders are not compared with the rectangle's size.
    if (!(border.left >= 0.0f && border.bottom >= 0.0f && border.right >= 0.0f && border.top >= 0.0f) ||
        !Finite(border.left + border.bottom + border.right + border.top)) {
        throw std::invalid_argument("Sprite border widths must be zero or positive.");
    }
}

std::shared_ptr<Sprite> Sprite::Create(TextureRef texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Whole(TextureRef texture, float pixelsPerUnit) {
    // Checked here as well, because the size is read before the constructor reaches its own check.
    if (!texture) throw std::invalid_argument("A sprite needs a texture.");
    // Has to be read before the texture is moved away in the call below.
    const PixelRect rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto texture = Texture::Load(path);
    // A missing picture gives null here instead of the exception Whole would throw.
    if (!texture) return nullptr;
    return Whole(std::move(texture));
}

}  // namespace Match3::Platform
