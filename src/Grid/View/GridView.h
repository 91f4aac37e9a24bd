// The board's picture: one tile per occupied cell over a generated checkerboard, optionally fitted to
// the main camera, the cell <-> world mapping and the board animations the rules and the turn engine
// start. Tile references move in the same call that starts an animation, so they always say where the
// tiles are going, not where they are drawn at the moment.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/BoardView.h"
#include "Grid/CellPos.h"
#include "Grid/View/BoardLayout.h"
#include "Grid/View/TileView.h"
#include "Grid/View/TileViewTemplate.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/Component.h"

namespace Match3::Grid {

class GridView : public Platform::Component, public Core::IGridView {
public:
    static constexpr const char* BoardSurfaceName = "Blue board surface";
    static constexpr Platform::Color EvenSquare{0.10f, 0.23f, 0.39f, 1.0f};
    static constexpr Platform::Color OddSquare{0.12f, 0.27f, 0.44f, 1.0f};
    static constexpr int BoardSurfaceOrder = -2;
    static constexpr int BackgroundOrder = -3;
    static constexpr float FallSecondsPerUnit = 0.08f;
    static constexpr float MinFallSeconds = 0.18f;
    static constexpr float MergeSeconds = 0.18f;
    static constexpr float ClearSeconds = 0.15f;

    // --- Scene configuration ---
    // Cloned when no tile pool is registered (an empty template when unset).
    void SetTileTemplate(TileTemplateRef tileTemplate) { _tileTemplate = std::move(tileTemplate); }
    void SetCellSize(float size) { _cellSize = size; }
    void SetGridOrigin(Platform::Vec3 origin) { _gridOrigin = origin; }
    void SetAutoFit(bool autoFit) { _autoFit = autoFit; }
    // World y of the board's centre under auto-fit (when no screen insets are set).
    void SetVerticalOffset(float offset) { _verticalOffset = offset; }
    // Screen pixels along each edge that the interface covers, for a screen of the given size.
    using ScreenInsets = Grid::ScreenInsets;
    using InsetsProvider = std::function<ScreenInsets(Platform::Vec2 screenPixels)>;
    // Auto-fit then places the board, frame included, in the rest of the screen, centred there, and
    // fits it again whenever the screen's size (a resized window) or the insets change.
    void SetScreenInsets(InsetsProvider insets) {
        _screenInsets = std::move(insets);
        _refit = _built;
    }
    // A frame drawn (nine-sliced) behind the board, `padding` world units beyond it on each side.
    void SetGridBackground(std::weak_ptr<Platform::SpriteRenderer> background) { _gridBackground = std::move(background); }
    void SetGridBackgroundPadding(float padding) { _gridBackgroundPadding = padding; }

    float CellSize() const { return _cellSize; }
    Platform::Vec3 GridOrigin() const { return _gridOrigin; }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    bool IsBuilt() const { return _built; }

    // --- The board view contract ---
    void BuildView(const GridModel& model) override;
    Platform::Vec3 GridToWorld(int row, int col) const override;
    // Null before the first build, for an empty cell, and for a cell outside the board.
    std::shared_ptr<Core::ITileView> GetTileView(int row, int col) const override;
    Core::ViewTween AnimateSwap(CellPos a, CellPos b) override;
    void AnimateInvalidSwap(CellPos from, CellPos to, std::function<void()> onComplete) override;
    Core::ViewTween MoveTileView(int fromRow, int fromCol, int toRow, int toCol) override;
    Core::ViewTween SpawnTileAt(int row, int col, const Cell& cell, Platform::Vec3 fromWorldPos) override;
    void MergeCell(int row, int col, Platform::Vec3 destination) override;
    void ClearCell(int row, int col) override;

    // The nearest cell (an exact half goes to the even index); `gridPos` is written in every case, and
    // the result says whether it lies on a built board.
    bool TryWorldToGrid(Platform::Vec3 worldPos, CellPos& gridPos) const;

    // The tile assigned to a cell as its own type; null as for GetTileView.
    std::shared_ptr<TileView> TileAt(int row, int col) const;
    std::shared_ptr<Platform::SpriteRenderer> BoardSurface() const { return _boardMat.lock(); }
    const Platform::TextureRef& BoardTexture() const { return _matTexture; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool InBounds(int row, int col) const { return _built && row >= 0 && col >= 0 && row < _rows && col < _columns; }
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(col);
    }
    // Removes and returns the tile of a cell (null for none or outside the board).
    std::shared_ptr<TileView> Take(int row, int col);
    // Puts `tile` into a cell; a different tile that was there is sent away at once.
    void Place(int row, int col, std::shared_ptr<TileView> tile);

    void BuildBoardMat(const GridModel& model);
    void PlaceBoardMat();
    void AutoFitToCamera(int rows, int columns);
    // The screen and insets the board was last fitted to.
    struct FitKey {
        Platform::Vec2 screen;
        ScreenInsets insets;
    };
    void Refit();
    void SpawnTileInternal(int row, int col, const Cell& cell);
    void ClearCellInternal(int row, int col);
    std::shared_ptr<TileView> SpawnTileView(Platform::Vec3 worldPos);
    void ClipToBoard(TileView& tile) const;
    // A sequence around `tween`, so the caller's completion still comes when the tile's own tweens are
    // killed by a later animation.
    Core::ViewTween Awaitable(const Core::ViewTween& tween);

    TileTemplateRef _tileTemplate;
    float _cellSize = 1.0f;
    Platform::Vec3 _gridOrigin{-4.0f, -5.0f, 0.0f};
    bool _autoFit = true;
    float _verticalOffset = 0.0f;
    InsetsProvider _screenInsets;
    std::optional<FitKey> _fitted;
    bool _refit = false;
    std::weak_ptr<Platform::SpriteRenderer> _gridBackground;
    float _gridBackgroundPadding = 0.15f;
    std::vector<std::weak_ptr<TileView>> _tiles;
    bool _built = false;
    int _rows = 0;
    int _columns = 0;
    std::weak_ptr<Platform::SpriteRenderer> _boardMat;
    Platform::TextureRef _matTexture;
};

}  // namespace Match3::Grid
