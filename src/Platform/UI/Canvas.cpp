// Overlay registration and the layout-and-draw walk of a canvas's tree.
#include "Platform/UI/Canvas.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {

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
    DrawChildren(context, Object(), screen, scale);
}

void Canvas::DrawChildren(DrawContext& context, GameObject& node, const LayoutRect& rect, float scale) {
    const auto screenHeight = static_cast<float>(context.Height());
    for (const auto& child : node.GetTransform().Children()) {
        if (!child->ActiveSelf() || !child->IsAlive() || child->GetComponent<Canvas>()) continue;
        // An object without a layout of its own fills its parent's rectangle.
        const auto layout = child->GetComponent<RectTransform>();
        const LayoutRect placed = layout ? PlaceRect(rect, layout->Placement(), scale) : rect;
        if (auto label = child->GetComponent<TextLabel>()) label->Draw(context, ToScreen(placed, screenHeight), scale);
        DrawChildren(context, *child, placed, scale);
    }
}

}  // namespace Match3::Platform
