// The building blocks of every code-built menu: anchored rectangles, labels, the standard button with
// its look and press feel, the quiet and chosen looks, the dimmer and the framed dialog panel. Every
// screen builds from these, so all share one look.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Platform/Math/Vector.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace Match3::Platform

namespace Match3::UI {

class MenuKit {
public:
    MenuKit() = delete;

    static constexpr Platform::Color FallbackGreen{0.2f, 0.55f, 0.18f, 1.0f};
    static constexpr Platform::Color FallbackLabel{0.12f, 0.16f, 0.05f, 1.0f};
    static constexpr Platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Platform::Color QuietTint{0.52f, 0.64f, 0.82f, 1.0f};
    static constexpr Platform::Color MarkGold{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr const char* MarkName = "Chosen frame";
    static constexpr const char* IconName = "Icon";
    // Reference units kept free around a dialog's panel: a panel taller or wider than its window shrinks.
    static constexpr float DialogMargin = 24.0f;

    // A scene object `name` under `parent`, both anchors at `anchor`, `size` reference units, centred.
    static std::shared_ptr<Platform::GameObject> Rect(const std::string& name,
                                                      const std::shared_ptr<Platform::GameObject>& parent,
                                                      Platform::Vec2 anchor, Platform::Vec2 size);
    // A Rect in one place for a tall window and another for a wide one, kept in the one the window's
    // shape asks for.
    static std::shared_ptr<Platform::GameObject> Shaped(const std::string& name,
                                                        const std::shared_ptr<Platform::GameObject>& parent,
                                                        const Platform::RectPlacement& tall,
                                                        const Platform::RectPlacement& wide);
    // A centred, non-target text label "Text" on a new Rect, regular unless `bold`.
    static std::shared_ptr<Platform::TextLabel> Label(const std::shared_ptr<Platform::GameObject>& parent,
                                                      const std::string& value, Platform::Vec2 anchor,
                                                      Platform::Vec2 size, float font, Platform::Color colour,
                                                      bool bold = false);
    // The standard button: the packaged button picture (or a flat green), the press feel, and a label.
    // A click runs `action` only while no account request is in flight.
    static std::shared_ptr<Platform::Button> Button(const std::shared_ptr<Platform::GameObject>& parent,
                                                    const std::string& value, Platform::Vec2 anchor,
                                                    Platform::Vec2 size, std::function<void()> action);
    static std::shared_ptr<Platform::Button> Button(const std::shared_ptr<Platform::GameObject>& parent,
                                                    const std::string& value, float x, float y, float width,
                                                    float height, std::function<void()> action);
    // A round button: `picture` (the whole button, drawn with its aspect kept) `diameter` units wide,
    // its label small under it; the picture and the label both take the touch. Without the picture
    // its face is a flat green square. A click runs `action` as the standard button's does.
    static constexpr float CaptionHeight = 44.0f;
    static std::shared_ptr<Platform::Button> RoundButton(const std::shared_ptr<Platform::GameObject>& parent,
                                                         const std::string& value, const char* picture,
                                                         Platform::Vec2 anchor, float diameter,
                                                         std::function<void()> action);
    // The standard button in one place for a tall window and another for a wide one (its label sized
    // for the tall one).
    static std::shared_ptr<Platform::Button> ShapedButton(const std::shared_ptr<Platform::GameObject>& parent,
                                                          const std::string& value, const Platform::RectPlacement& tall,
                                                          const Platform::RectPlacement& wide,
                                                          std::function<void()> action);
    // A quieter look for a dialog's other actions, beside its one primary action in the full colour.
    static void Quiet(Platform::Button& button);
    // A gold frame around a button that marks it chosen (an armed booster, the chosen frame rate).
    static void Mark(Platform::Button& button, bool marked);
    static bool Marked(const Platform::Button& button);
    // The label a built button shows.
    static std::shared_ptr<Platform::TextLabel> ButtonLabel(const Platform::Button& button);
    // A picture at the left end of a built button, its label moved right to make room; nothing when the
    // picture is missing.
    static void Icon(Platform::Button& button, const char* picture);
    // A full-screen image of `colour` under `parent` that dims what lies below and swallows touches.
    static std::shared_ptr<Platform::Image> Dimmer(const std::shared_ptr<Platform::GameObject>& parent,
                                                   const std::string& name, Platform::Color colour);

    // A dialog: a dimmer `name` of `backdrop` under `parent` that takes every touch, and on it the
    // framed panel "Panel" (the packaged panel picture, or a flat `fallback`) at `anchor`, `size`
    // reference units, shrinking to fit the window. Returns the dimmer's object and the panel.
    struct PanelLook {
        Platform::Color backdrop;
        Platform::Vec2 anchor;
        Platform::Vec2 size;
        Platform::Color fallback;
    };
    static std::pair<std::shared_ptr<Platform::GameObject>, std::shared_ptr<Platform::GameObject>> FramedPanel(
        const std::string& name, const std::shared_ptr<Platform::GameObject>& parent, const PanelLook& look);
};

}  // namespace Match3::UI
