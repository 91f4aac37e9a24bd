// A screen-overlay canvas: the root of an interface tree drawn over the world, ordered among the other
// overlays by its sort order. It lays out its descendants' rectangles (RectTransform) from the whole
// screen down and draws what they show; a descendant with a canvas of its own is drawn by that canvas.
// An element's local scale scales its rectangle about its pivot, and everything below it.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Render/Renderable.h"
#include "Platform/Scene/Component.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {

class Button;
class GameObject;

// A pointer target of a canvas with the screen rectangle it takes pointer input in (pixels, y up): a
// button, or an image that only swallows the pointer (`button` null).
struct CanvasButton {
    std::shared_ptr<Button> button;  // null for an image that only swallows the pointer
    LayoutRect rect;
    std::weak_ptr<GameObject> object;  // the target's element
};

class Canvas : public Component, public IRenderable {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    int SortingOrder() const override { return _sortOrder; }

    // Screen pixels per reference unit: the CanvasScaler beside it, else 1.
    float ScaleFactor(Vec2 screen) const;
    // Whether the canvas is in the overlay list (enabled and active).
    bool Registered() const { return _registered; }

    void Draw(DrawContext& context) override;

    // The active, enabled pointer targets under this canvas in drawing order, laid out on a screen of
    // this size: buttons, and images that are pointer targets on objects without a button.
    void CollectButtons(Vec2 screen, std::vector<CanvasButton>& out) const;

    // Converts a layout rectangle (y up) to SDL's pixel rectangle (y down) on a screen this high.
    static SDL_FRect ToScreen(const LayoutRect& rect, float screenHeight);

    // Where an element under a canvas lies on a screen of this size (pixels, y up) and its pixels per
    // reference unit; none when it has no canvas above it.
    struct Located {
        LayoutRect rect;
        float scale = 1.0f;
    };
    static std::optional<Located> Locate(const GameObject& node, Vec2 screen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // `clip`: the masks above, intersected; none when nothing clips.
    void DrawChildren(DrawContext& context, GameObject& node, const LayoutRect& rect, float scale, bool mirrored,
                      const std::optional<LayoutRect>& clip);
    static void CollectChildren(const GameObject& node, const LayoutRect& rect, float scale,
                                const std::optional<LayoutRect>& clip, std::vector<CanvasButton>& out);

    int _sortOrder = 0;
    bool _registered = false;
};

}  // namespace Match3::Platform
