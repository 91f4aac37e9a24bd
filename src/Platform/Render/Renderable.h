// What the render pass draws: anything registered with a render list. World renderers (sprites, lines,
// trails and particles) and screen overlays (canvases) implement it.
#pragma once

namespace Match3::Platform {

class DrawContext;

class IRenderable {
public:
    virtual ~IRenderable() = default;
    // Lower orders are drawn first, so higher ones end up on top.
    virtual int SortingOrder() const = 0;
    // Between equal orders, a larger depth (farther from the camera) is drawn first.
    virtual float SortDepth() const { return 0.0f; }
    // A hint that what this draws rarely changes (a backdrop, a frame). The leading run of such world
    // renderers is kept as one cached screen layer, drawn again only when one of their draws differs
    // from the frame before; it changes how fast a frame is drawn, never what it shows. Renderers in
    // the run draw through the context's Copy, DrawTriangles and FillRect.
    virtual bool InCachedLayer() const { return false; }
    virtual void Draw(DrawContext& context) = 0;
};

}  // namespace Match3::Platform
