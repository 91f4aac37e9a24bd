// Overlay registration and the layout-and-draw walk of a canvas's tree.
#include "Platform/UI/Canvas.h"

#include <algorithm>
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
#include "Platform/UI/RectMask.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {
namespace {

// Walks a canvas's object tree from the whole screen down, giving each element a rectangle and a
// scale derived from its parent's. Drawing, target collection and the lookup of a single element
// share one placement step, so what is seen and what is hit agree. Layout runs in pixels with y up
// and is flipped to y down just before it reaches the draw context. The mask clip is passed down
// as an argument, but drawing also keeps it set on the context, so it must be put back after each
// masked subtree.
struct Placed {
    LayoutRect rect;
    float scale;  // pixels per reference unit below this element
};

// Where a child lands in its parent's rectangle. An object without a layout of its own fills its
// parent's rectangle.
Placed PlaceChild(const GameObject& child, const LayoutRect& parent, float scale) {
    const auto layout = child.GetComponent<RectTransform>();
    LayoutRect rect = layout ? PlaceRect(parent, layout->Placement(), scale) : parent;
    const float fit = layout ? FitFactor(parent, rect, layout->Placement(), scale) : 1.0f;
    const Vec3 local = child.GetTransform().LocalScale();
    // The sign is dropped here, so a negative scale never yields a negative width; DrawChildren
    // reads the sign itself for mirroring.
    const float sx = std::fabs(local.x) * fit;
    const float sy = std::fabs(local.y) * fit;
    if (sx == 1.0f && sy == 1.0f) return {rect, scale};
    const Vec2 pivot = layout ? layout->Placement().pivot : Vec2{0.5f, 0.5f};
    const float px = rect.x + rect.width * pivot.x;
    const float py = rect.y + rect.height * pivot.y;
    // Scaling keeps the pivot point still: x 100, width 200, pivot 0.5 and sx 0.5 put the pivot at
    // 200 and give x 150, width 100.
    rect = {px - (px - rect.x) * sx, py - (py - rect.y) * sy, rect.width * sx, rect.height * sy};
    // One number has to stand for both axes below, so uneven scales pass on their geometric mean:
    // 4 by 1 gives 2.
    return {rect, scale * std::sqrt(sx * sy)};
}

LayoutRect Intersect(const LayoutRect& a, const LayoutRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't overlap would give a negative size; it becomes 0, so a clip that hides
    // everything stays distinct from no clip.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip below `child`: its own rectangle joins the clip above when it carries an enabled mask.
std::optional<LayoutRect> ClipBelow(const GameObject& child, const LayoutRect& rect,
                                    const std::optional<LayoutRect>& clip) {
    const auto mask = child.GetComponent<RectMask>();
    if (!mask || !mask->Enabled()) return clip;
    return clip ? Intersect(*clip, rect) : rect;
}

void ApplyClip(DrawContext& context, const std::optional<LayoutRect>& clip) {
    if (!clip) {
        context.SetClip(nullptr);
        return;
    }
    const auto screenHeight = static_cast<float>(context.Height());
    // Edges are rounded, not sizes, so clips that share an edge meet on the same pixel: x 10.4 and
    // width 10.4 give 10 to 21, 11 pixels wide.
    const int x0 = static_cast<int>(std::lround(clip->x));
    const int x1 = static_cast<int>(std::lround(clip->x + clip->width));
    const int top = static_cast<int>(std::lround(screenHeight - clip->y - clip->height));
    const int bottom = static_cast<int>(std::lround(screenHeight - clip->y));
    // SDL treats an empty clip rectangle as none; a zero-sized mask must still hide everything.
    const SDL_Rect pixels{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (pixels.w == 0 || pixels.h == 0) {
        // One pixel lying wholly outside the screen: a non-empty rectangle for SDL that lets
        // nothing through.
        const SDL_Rect nothing{-2, -2, 1, 1};
        context.SetClip(&nothing);
    } else {
        context.SetClip(&pixels);
    }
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
    // The flip turns the upper edge into SDL's y: y 100 and height 50 on a 1920 high screen give
    // 1770.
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
    // The walk starts at the children: the canvas's own object is neither placed nor drawn, and
    // its own scale has no effect.
    DrawChildren(context, Object(), screen, scale, false, std::nullopt);
    context.SetClip(nullptr);
}

void Canvas::DrawChildren(DrawContext& context, GameObject& node, const LayoutRect& rect, float scale, bool mirrored,
                          const std::optional<LayoutRect>& clip) {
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
        // Taken after the element's own pictures are drawn, so a mask clips its descendants but
        // not itself.
        const std::optional<LayoutRect> below = ClipBelow(*child, placed.rect, clip);
        if (below != clip) ApplyClip(context, below);
        DrawChildren(context, *child, placed.rect, placed.scale, mirror, below);
        // The next sibling must be drawn under this level's clip, not under the mask just left.
        if (below != clip) ApplyClip(context, clip);
    }
}

void Canvas::CollectButtons(Vec2 screen, std::vector<CanvasButton>& out) const {
    // Written as a negation so that NaN sizes are refused too; `out` is then left as it was, and
    // otherwise is appended to without being cleared.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return;
    CollectChildren(Object(), LayoutRect{0.0f, 0.0f, screen.x, screen.y}, ScaleFactor(screen), std::nullopt, out);
}

void Canvas::CollectChildren(const GameObject& node, const LayoutRect& rect, float scale,
                             const std::optional<LayoutRect>& clip, std::vector<CanvasButton>& out) {
    for (const auto& child : node.GetTransform().Children()) {
        if (!Walked(*child)) continue;
        const Placed placed = PlaceChild(*child, rect, scale);
        // A clipped target takes the pointer only where it is seen.
        const LayoutRect seen = clip ? Intersect(*clip, placed.rect) : placed.rect;
        // A button that is disabled still takes this branch, so the image beside it does not
        // become a target in its place. Targets are added before their descendants, which keeps
        // the drawing order.
        if (auto button = child->GetComponent<Button>()) {
            if (button->IsActiveAndEnabled()) out.push_back({button, seen, child});
        } else if (auto image = child->GetComponent<Image>(); image && image->RaycastTarget() && image->IsActiveAndEnabled()) {
            out.push_back({nullptr, seen, child});
        }
        CollectChildren(*child, placed.rect, placed.scale, ClipBelow(*child, placed.rect, clip), out);
    }
}

std::optional<Canvas::Located> Canvas::Locate(const GameObject& node, Vec2 screen) {
    // The chain from the element up to (not including) its canvas, then placed from the screen down.
    std::vector<const GameObject*> chain;
    const GameObject* at = &node;
    // A node that carries a canvas itself leaves the chain empty and gets the whole screen at that
    // canvas's scale.
    while (at != nullptr && !at->GetComponent<Canvas>()) {
        chain.push_back(at);
        const auto parent = at->GetTransform().Parent();
        at = parent.get();
    }
    if (at == nullptr) return std::nullopt;
    const auto canvas = at->GetComponent<Canvas>();
    Placed placed{LayoutRect{0.0f, 0.0f, screen.x, screen.y}, canvas->ScaleFactor(screen)};
    // The chain was gathered from the element upwards, so it is read backwards: each placement
    // needs its parent's finished rectangle and scale. Activity and masks are not consulted, so a
    // hidden element is located as well.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = PlaceChild(**it, placed.rect, placed.scale);
    return Located{placed.rect, placed.scale};
}

}  // namespace Match3::Platform
