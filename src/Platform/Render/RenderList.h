// The renderers of one layer, registered while enabled. The render pass sorts them by sorting order,
// then depth, then registration, re-sorting only when that order has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Render/Renderable.h"

namespace Match3::Platform {

class RenderList {
public:
    // `owner` keeps the entry honest: an expired owner is skipped and dropped even if never removed.
    void Add(IRenderable& renderable, std::weak_ptr<const void> owner);
    void Remove(const IRenderable& renderable);
    bool Contains(const IRenderable& renderable) const;
    std::size_t Count() const { return _entries.size(); }

    // Draws every live entry in order; with useDepth, equal orders are drawn far to near.
    void DrawAll(DrawContext& context, bool useDepth);

private:
    struct Entry {
        IRenderable* renderable;
        std::weak_ptr<const void> owner;
        std::uint64_t sequence;
        int order = 0;
        float depth = 0.0f;
    };

    std::vector<Entry> _entries;
    std::uint64_t _nextSequence = 0;
};

}  // namespace Match3::Platform
