// Overlay registration and the layout-and-draw walk of a canvas's tree.
#include "Platform/UI/Canvas.h"

#include <cmath>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {
namespace {

struct Placed {
    LayoutRect rect;
    float scale;  // pixels per reference unit below this element
};

// Where a child lands in its parent's rectangle. An object without a layout of its own fills its
// parent's rectangle.
Placed PlaceChild(const GameObject& child, const LayoutRect& parent, float scale) {
    const auto layout = child.GetComponent<RectTransform>();
    LayoutRect rect = layout ? PlaceRect(parent, layout->Placement(), scale) : parent;
    const Vec3 local = child.GetTransform().LocalScale();
    const float sx = std::fabs(local.x);
    const float sy = std::fabs(local.y);
    if (sx == 1.0f && sy == 1.0f) return {rect, scale};
    const Vec2 pivot = layout ? layout->Placement().pivot : Vec2{0.5f, 0.5f};
    const float px = rect.x + rect.width * pivot.x;
    const float py = rect.y + rect.height * pivot.y;
    rect = {px - (px - rect.x) * sx, py - (py - rect.y) * sy, rect.width * sx, rect.height * sy};
    return {rect, scale * std::sqrt(sx * sy)};
}

bool Walked(const GameObject& child) {
    // A nested canvas draws (and hit-tests) its own tree.
    return child.ActiveSelf() && child.IsAlive() && !child.GetComponent<Canvas>();
}

}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
    const auto scaler = Object().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(screen) : 1.0f;
}

SDL_FRect Canvas::ToScreen(const LayoutRect& rect, float screenHeight) {
    return SDL_FRect{rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
}

void Canvas::OnEnable() {
    GetEngine().GetGraphics().Overlays()->Add(*this, weak_from_this());
    _registered = true;
}

void Canvas::OnDisable() {
    GetEngine().GetGraphics().Overlays()->Remove(*this);
    _registered = false;
}

void Canvas::Draw(DrawContext& context) {
    const auto width = static_cast<float>(context.Width());
    const auto height = static_cast<float>(context.Height());
    const float scale = ScaleFactor({width, height});
    const LayoutRect screen{0.0f, 0.0f, width, height};
    DrawChildren(context, Object(), screen, scale, false);
}

void Canvas::DrawChildren(DrawContext& context, GameObject& node, const LayoutRect& rect, float scale, bool mirrored) {
    const auto screenHeight = static_cast<float>(context.Height());
    for (const auto& child : node.GetTransform().Children()) {
        if (!Walked(*child)) continue;
        const Placed placed = PlaceChild(*child, rect, scale);
        const SDL_FRect pixels = ToScreen(placed.rect, screenHeight);
        // A negative x scale mirrors the pictures below it (labels stay readable).
        const bool mirror = mirrored != (child->GetTransform().LocalScale().x < 0.0f);
        if (auto image = child->GetComponent<Image>()) image->Draw(context, pixels, placed.scale, mirror);
        if (auto button = child->GetComponent<Button>()) button->Draw(context, pixels);
        if (auto label = child->GetComponent<TextLabel>()) label->Draw(context, pixels, placed.scale);
        DrawChildren(context, *child, placed.rect, placed.scale, mirror);
    }
}

void Canvas::CollectButtons(Vec2 screen, std::vector<CanvasButton>& out) const {
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return;
    CollectChildren(Object(), LayoutRect{0.0f, 0.0f, screen.x, screen.y}, ScaleFactor(screen), out);
}

void Canvas::CollectChildren(const GameObject& node, const LayoutRect& rect, float scale,
                             std::vector<CanvasButton>& out) {
    for (const auto& child : node.GetTransform().Children()) {
        if (!Walked(*child)) continue;
        const Placed placed = PlaceChild(*child, rect, scale);
        if (auto button = child->GetComponent<Button>()) {
            if (button->IsActiveAndEnabled()) out.push_back({button, placed.rect});
        } else if (auto image = child->GetComponent<Image>(); image && image->RaycastTarget() && image->IsActiveAndEnabled()) {
            out.push_back({nullptr, placed.rect});
        }
        CollectChildren(*child, placed.rect, placed.scale, out);
    }
}

}  // namespace Match3::Platform
