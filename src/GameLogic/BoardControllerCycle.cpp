// The match cycle of the turn engine: match, clear, fall, refill, and again until nothing matches.
#include <algorithm>
#include <memory>
#include <utility>

#include "Core/EventBus.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/PlatformRandomSource.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"
#include "PowerUps/PowerUpSpawner.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

namespace {

// Columns left to right, each column's cells together with rows descending (the refill's own order).
bool InColumnRunsTopDown(const std::vector<CellPos>& cells) {
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const CellPos previous = cells[i - 1];
        const CellPos current = cells[i];
        if (current.x == previous.x ? current.y >= previous.y : current.x < previous.x) return false;
    }
    return true;
}

// Gathers the view's moves or drops into one sequence, each distinct tween once: a view with nothing to
// play may hand back the same shared tween for a whole batch.
class TweenBatch {
public:
    explicit TweenBatch(std::shared_ptr<Platform::Sequence> sequence) : _sequence(std::move(sequence)) {}
    void Add(const Core::ViewTween& tween) {
        if (!tween || tween == _last) return;
        _sequence->Join(tween);
        _last = tween;
    }
    const std::shared_ptr<Platform::Sequence>& Joined() const { return _sequence; }

private:
    std::shared_ptr<Platform::Sequence> _sequence;
    Core::ViewTween _last;
};

}  // namespace

void BoardController::RunMatchCycle(CellPos swapFrom, CellPos swapTo, bool isFirstSwap, Commands::SwapCommand* cmd) {
    std::vector<MatchGroup> groups = isFirstSwap ? _matchFinder->FindAllMatches(*_model, swapTo, swapFrom)
                                                 : _matchFinder->FindAllMatches(*_model);
    if (!groups.empty()) {
        if (isFirstSwap) {
            ConsumeMove();
            Platform::Log::Info("[BoardController] Move consumed.");
            // The rocket follows the player's swipe, not the run the finder saw.
            const bool vertical = swapTo.x == swapFrom.x;
            for (MatchGroup& group : groups) {
                if (group.Shape != MatchShape::HLine4 && group.Shape != MatchShape::VLine4) continue;
                group.Shape = vertical ? MatchShape::VLine4 : MatchShape::HLine4;
                group.PowerUpToSpawn = vertical ? CellType::VerticalRocket : CellType::HorizontalRocket;
            }
        }
        const PowerUps::PowerUpSpawner spawner;
        for (const MatchGroup& group : groups) {
            const std::vector<CellPos> emptied = spawner.ProcessMatchGroup(group, *_model, *_view);
            _obstacleSystem->ProcessAdjacentObstacles(emptied, *_model, *_view);
        }
        RunGravity(swapFrom, swapTo);
        return;
    }
    if (cmd != nullptr && isFirstSwap) {
        cmd->Undo();
        Await(_view->AnimateSwap(swapTo, swapFrom), Next::EndTurn);
        return;
    }
    CheckGoal();
}

void BoardController::ClearCells(std::span<const CellPos> cells) {
    _clearedCubes.clear();
    for (const CellPos p : cells) {
        if (!_model->IsInBounds(p.y, p.x)) continue;
        const Grid::CellRef cell = _model->GetCell(p.y, p.x);
        if (cell->IsObstacle()) {
            _obstacleSystem->HitObstacle(p, *_model, *_view);
            continue;
        }
        if (cell->IsEmpty()) continue;
        _view->ClearCell(p.y, p.x);
        _model->SetCellSilent(p.y, p.x, Grid::Cell::Empty());
        Core::EventBus::Publish(Core::TilePoppedEvent{cell->Type, p});
        if (cell->IsCube()) _clearedCubes.push_back(p);
    }
    // Power-ups that were cleared do not count as neighbours.
    _obstacleSystem->ProcessAdjacentObstacles(_clearedCubes, *_model, *_view);
}

void BoardController::RunGravity(CellPos cascadeFrom, CellPos cascadeTo) {
    _gravity->CalculateFalls(*_model, _falls);
    // The model is final before anything moves on screen.
    _gravity->ApplyFalls(*_model, _falls);
    if (_falls.empty()) {
        SpawnAndContinue(cascadeFrom, cascadeTo);
        return;
    }
    TweenBatch falls(GetEngine().Tweens().CreateSequence());
    for (const FallMove& fall : _falls) falls.Add(_view->MoveTileView(fall.FromRow, fall.Col, fall.ToRow, fall.Col));
    Await(falls.Joined(), Next::LandThenSpawn, cascadeFrom, cascadeTo);
}

void BoardController::LandFallenTiles() {
    for (const FallMove& fall : _falls) {
        if (auto tile = _view->GetTileView(fall.ToRow, fall.Col)) tile->AnimateLand();
    }
}

void BoardController::SpawnAndContinue(CellPos cascadeFrom, CellPos cascadeTo) {
    // The refill draws from the level's shared cube stream; the generator it takes is not used.
    PlatformRandomSource unused(*_rng);
    _gravity->FillFromTop(*_model, unused, _spawned);
    if (_spawned.empty()) {
        RunMatchCycle(cascadeFrom, cascadeTo, false, nullptr);
        return;
    }
    // By column in the order first met, each column's rows from the bottom up. The refill hands its
    // cells over column by column, top down, so reversing each column's run is enough; anything else
    // gets the general sort.
    if (!InColumnRunsTopDown(_spawned)) {
        _spawnColumns.clear();
        for (const CellPos p : _spawned) {
            if (std::find(_spawnColumns.begin(), _spawnColumns.end(), p.x) == _spawnColumns.end()) {
                _spawnColumns.push_back(p.x);
            }
        }
        const auto columnRank = [this](int col) {
            return std::find(_spawnColumns.begin(), _spawnColumns.end(), col) - _spawnColumns.begin();
        };
        std::stable_sort(_spawned.begin(), _spawned.end(), [&](CellPos a, CellPos b) {
            if (a.x != b.x) return columnRank(a.x) < columnRank(b.x);
            return a.y > b.y;
        });
    }
    for (auto run = _spawned.begin(); run != _spawned.end();) {
        const auto end = std::find_if(run, _spawned.end(), [col = run->x](CellPos p) { return p.x != col; });
        std::reverse(run, end);
        run = end;
    }

    TweenBatch drops(GetEngine().Tweens().CreateSequence());
    const int rows = _model->Rows();
    int index = 0;
    for (std::size_t i = 0; i < _spawned.size(); ++i) {
        const CellPos p = _spawned[i];
        index = i > 0 && _spawned[i - 1].x == p.x ? index + 1 : 0;
        // The i-th lowest new cube of a column enters from the i-th row above the board.
        drops.Add(_view->SpawnTileAt(p.y, p.x, _model->GetCell(p.y, p.x), _view->GridToWorld(rows + index, p.x)));
    }
    Await(drops.Joined(), Next::Cascade, cascadeFrom, cascadeTo);
}

}  // namespace Match3::GameLogic
