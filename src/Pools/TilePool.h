// Idle board tiles kept for reuse, last released first out, so clearing and refilling the board does not
// create and destroy scene objects all the time. Registers itself in the service registry when created.
#pragma once

#include <memory>
#include <vector>

#include "Grid/View/TileView.h"
#include "Grid/View/TileViewTemplate.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"

namespace Match3::Pools {

class TilePool : public Platform::Component {
public:
    static constexpr int DefaultCapacity = 64;
    static constexpr int DefaultMaxSize = 256;

    // Scene configuration: what new tiles are cloned from (an empty template when unset).
    void SetTemplate(Grid::TileTemplateRef tileTemplate) { _template = std::move(tileTemplate); }
    // Initial room of the idle list (no tiles are made in advance). Throws std::invalid_argument below 0.
    void SetDefaultCapacity(int capacity);
    // Most idle tiles kept; a tile released beyond that is destroyed. Throws std::invalid_argument below 0.
    void SetMaxSize(int maxSize);
    int MaxSize() const { return _maxSize; }

    // The most recently released idle tile, or a new one; active, at `worldPos`.
    std::shared_ptr<Grid::TileView> Get(Platform::Vec3 worldPos);
    // Stops the tile's tweens, restores its rest scale and alpha, and keeps it idle (inactive), or destroys
    // it when the idle list is full. A tile released twice is not looked for.
    void Release(const std::shared_ptr<Grid::TileView>& tile);

    // Idle tiles waiting for reuse.
    int CountInactive() const;
    // Every live tile the pool made, idle or in use.
    int CountAll() const;

protected:
    void Awake() override;

private:
    std::shared_ptr<Grid::TileView> CreateTile();

    Grid::TileTemplateRef _template;
    int _defaultCapacity = DefaultCapacity;
    int _maxSize = DefaultMaxSize;
    // Held weakly: the tiles are the pool object's children and die with it.
    std::vector<std::weak_ptr<Grid::TileView>> _pool;
    std::vector<std::weak_ptr<Grid::TileView>> _made;
};

}  // namespace Match3::Pools
