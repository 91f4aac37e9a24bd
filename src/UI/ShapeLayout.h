// An element's two places, one for a tall window (bars above and below the board) and one for a wide
// window (bars beside the board); it takes the one the window's shape asks for, also when the window
// changes shape while it is shown.
#pragma once

#include <optional>

#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {
class GameObject;
}

namespace Match3::UI {

class ShapeLayout : public Platform::Component {
public:
    // A window wider than tall puts the level's bars beside the board, in columns this many reference
    // units wide at the left and right edges.
    static bool Beside(Platform::Vec2 screen) { return screen.x > screen.y; }
    static constexpr float SideWidth = 440.0f;

    // The places in reference units; the element's uniform scale in a wide window (unset: left alone,
    // so a button's press feel keeps its own scale).
    void SetPlaces(const Platform::RectPlacement& tall, const Platform::RectPlacement& wide,
                   std::optional<float> wideScale = std::nullopt);
    // Applies the place for `screen` now, or for the engine's window.
    void Apply(Platform::Vec2 screen);
    void ApplyToWindow();

protected:
    void Start() override;
    void Update() override;

private:
    Platform::RectPlacement _tall;
    Platform::RectPlacement _wide;
    std::optional<float> _wideScale;
    std::optional<bool> _applied;  // the shape applied last: beside or not
};

// Gives `element` its two places and puts it in the one for the engine's window at once, so the frame
// that shows it first has it in place.
void PlaceByShape(Platform::GameObject& element, const Platform::RectPlacement& tall, const Platform::RectPlacement& wide,
                  std::optional<float> wideScale = std::nullopt);

// The placement of a rectangle `size` whose pivot sits `offset` reference units from `anchor`.
Platform::RectPlacement PlaceAt(Platform::Vec2 anchor, Platform::Vec2 offset, Platform::Vec2 size);

}  // namespace Match3::UI
