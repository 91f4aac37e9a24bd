// Base of the world renderers: a sorting order, and registration with the world render list while
// the component is enabled and active (the render pass never scans scene objects).
#pragma once

#include <memory>

#include "Platform/Render/Renderable.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class RenderList;

class Renderer : public Component, public IRenderable {
public:
    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The world z of the object: between equal orders, farther renderers are drawn first.
    float SortDepth() const override;
    bool InCachedLayer() const override { return _cachedLayer; }
    // See IRenderable::InCachedLayer; off by default.
    void SetInCachedLayer(bool on) { _cachedLayer = on; }
    // Whether the renderer is in the render list (enabled and active).
    bool Registered() const { return !_list.expired(); }

protected:
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<RenderList> _list;
    int _sortingOrder = 0;
    bool _cachedLayer = false;
};

}  // namespace Match3::Platform
