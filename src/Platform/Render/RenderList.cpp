// Registration and the ordered drawing of one render layer.
#include "Platform/Render/RenderList.h"

#include <algorithm>

#include "Platform/Engine/Guard.h"
#include "Platform/Render/DrawContext.h"

namespace Match3::Platform {

void RenderList::Add(IRenderable& renderable, std::weak_ptr<const void> owner) {
    if (Contains(renderable)) return;
    _entries.push_back(Entry{&renderable, std::move(owner), _nextSequence++});
}

void RenderList::Remove(const IRenderable& renderable) {
    std::erase_if(_entries, [&](const Entry& e) { return e.renderable == &renderable; });
}

bool RenderList::Contains(const IRenderable& renderable) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.renderable == &renderable; });
}

void RenderList::DrawAll(DrawContext& context, bool useDepth) {
    std::erase_if(_entries, [](const Entry& e) { return e.owner.expired(); });
    for (auto& entry : _entries) {
        entry.order = entry.renderable->SortingOrder();
        entry.depth = useDepth ? entry.renderable->SortDepth() : 0.0f;
    }
    const auto before = [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    };
    // Orders rarely change between frames: keep the list sorted in place and only sort when needed.
    if (!std::is_sorted(_entries.begin(), _entries.end(), before)) std::sort(_entries.begin(), _entries.end(), before);
    // By index: a draw call should not change the list, and if one does the walk stays valid.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].owner.expired()) continue;
        IRenderable* renderable = _entries[i].renderable;
        if (!renderable->InCachedLayer()) context.EndCachedRun();
        Guarded("Draw", [&] { renderable->Draw(context); });
    }
    context.EndCachedRun();
}

}  // namespace Match3::Platform
