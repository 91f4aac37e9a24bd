// The tile pool: LIFO reuse with a cap on idle tiles.
#include "Pools/TilePool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Core/ServiceLocator.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/PropertyTween.h"

namespace Match3::Pools {

// Hands out board tiles and takes them back through two weak lists: _pool holds the idle ones and
// _made the created ones. Get takes from the back of _pool and falls back to CreateTile; Release
// resets a tile and either returns it to _pool or destroys it. Tiles may die while listed, so both
// counts check for life instead of using the list sizes.
void TilePool::SetDefaultCapacity(int capacity) {
    if (capacity < 0) throw std::invalid_argument("A tile pool's capacity cannot be negative: " + std::to_string(capacity));
    _defaultCapacity = capacity;
    _pool.reserve(static_cast<std::size_t>(capacity));
}

void TilePool::SetMaxSize(int maxSize) {
    if (maxSize < 0) throw std::invalid_argument("A tile pool's size limit cannot be negative: " + std::to_string(maxSize));
    _maxSize = maxSize;
}

void TilePool::Awake() {
    _pool.reserve(static_cast<std::size_t>(_defaultCapacity));
    Core::ServiceLocator::Register<TilePool>(Self<TilePool>());
}

std::shared_ptr<Grid::TileView> TilePool::CreateTile() {
    // One shared empty template, so the reference stays valid when none was set.
    static const Grid::TileTemplate Blank;
    const Grid::TileTemplate& source = _template ? *_template : Blank;
    auto tile = Grid::TileView::Instantiate(source, Object(), GetTransform().Position());
    tile->Object().SetActive(false);
    // Dead entries are swept out on each creation, which keeps _made from growing with every tile
    // ever destroyed.
    std::erase_if(_made, [](const std::weak_ptr<Grid::TileView>& made) { return !Platform::IsAlive(made); });
    _made.push_back(tile);
    return tile;
}

std::shared_ptr<Grid::TileView> TilePool::Get(Platform::Vec3 worldPos) {
    std::shared_ptr<Grid::TileView> tile;
    while (!tile && !_pool.empty()) {
        tile = Platform::LockAlive(_pool.back());
        _pool.pop_back();
    }
    if (!tile) tile = CreateTile();
    tile->Object().SetActive(true);
    tile->GetTransform().SetPosition(worldPos);
    return tile;
}

void TilePool::Release(const std::shared_ptr<Grid::TileView>& tile) {
    if (!tile || !tile->IsAlive()) return;
    // Tweens go first, so that none can overwrite the values just reset.
    tile->KillAllTweens();
    tile->ResetToDefaults();
    // Counts live tiles only: with a limit of 256 and 256 entries of which 6 are dead, the count
    // is 250 and the tile is kept.
    if (CountInactive() < _maxSize) {
        tile->Object().SetActive(false);
        _pool.push_back(tile);
    } else {
        tile->Object().Destroy();
    }
}

int TilePool::CountInactive() const {
    return static_cast<int>(std::count_if(_pool.begin(), _pool.end(),
                                          [](const std::weak_ptr<Grid::TileView>& t) { return Platform::IsAlive(t); }));
}

int TilePool::CountAll() const {
    return static_cast<int>(std::count_if(_made.begin(), _made.end(),
                                          [](const std::weak_ptr<Grid::TileView>& t) { return Platform::IsAlive(t); }));
}

}  // namespace Match3::Pools
