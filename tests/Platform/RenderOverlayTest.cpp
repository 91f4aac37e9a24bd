// The overlay layer the canvases use: drawn after the world, by sort order, with or without a camera.
#include <gtest/gtest.h>

#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Renderable.h"
#include "Platform/Render/RenderList.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

// Fills a screen rectangle (SDL pixels) in one colour, registered as an overlay while enabled.
class FillOverlay : public Platform::Component, public Platform::IRenderable {
public:
    FillOverlay(int order, SDL_Rect rect, SDL_Color color) : _order(order), _rect(rect), _color(color) {}
    int SortingOrder() const override { return _order; }
    void Draw(Platform::DrawContext& context) override {
        sawCamera = context.HasCamera();
        SDL_SetRenderDrawColor(context.Renderer(), _color.r, _color.g, _color.b, _color.a);
        SDL_RenderFillRect(context.Renderer(), &_rect);
    }
    bool sawCamera = true;

protected:
    void OnEnable() override { GetEngine().GetGraphics().Overlays()->Add(*this, weak_from_this()); }
    void OnDisable() override { GetEngine().GetGraphics().Overlays()->Remove(*this); }

private:
    int _order;
    SDL_Rect _rect;
    SDL_Color _color;
};

TEST(RenderOverlay, OverlaysCoverTheWorldAndSortAmongThemselves) {
    RenderHarness h;
    auto sprite = h.AddSprite("World", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 0.1f, {0, 0, 0});  // whole screen
    sprite->SetSortingOrder(1000);
    auto& object = *h.Scene().CreateObject("Canvases");
    auto top = object.AddComponent<FillOverlay>(100, SDL_Rect{0, 0, 50, 100}, SDL_Color{0, 0, 255, 255});
    object.AddComponent<FillOverlay>(30, SDL_Rect{0, 0, 100, 50}, SDL_Color{0, 255, 0, 255});
    h.Render();
    // SDL rectangles count from the top: green covers the upper half, blue the left half.
    EXPECT_TRUE(Near(h.At(75, 25), Red));    // world only
    EXPECT_TRUE(Near(h.At(75, 75), Green));  // order 30 over the world
    EXPECT_TRUE(Near(h.At(25, 75), Blue));   // order 100 over order 30
    EXPECT_FALSE(top->sawCamera);

    top->SetEnabled(false);
    h.Render();
    EXPECT_TRUE(Near(h.At(25, 75), Green));
    EXPECT_TRUE(Near(h.At(25, 25), Red));
}

TEST(RenderOverlay, OverlaysDrawWithoutACamera) {
    RenderHarness h;
    h.camera->Object().Destroy();
    h.Scene().CreateObject("Canvas")->AddComponent<FillOverlay>(0, SDL_Rect{0, 0, 10, 10}, SDL_Color{0, 0, 255, 255});
    h.engine->Step(Platform::FixedStep);
    h.Render();
    EXPECT_TRUE(Near(h.At(5, 95), Blue));
    EXPECT_TRUE(Near(h.At(50, 50), Black));
}

}  // namespace
}  // namespace Match3::Testing
