// Cost of the board rules on a full 9 x 11 board: a match scan, one whole cascade step, and the
// move search on a board that has no move (the worst case: every cell is tried).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Rules/ObstacleSystem.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "Grid/CellTypeParser.h"
#include "Grid/GridModel.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/System/Random.h"
#include "PowerUps/PowerUpSpawner.h"

namespace {

using namespace Match3;

// Four benchmarks build their boards with these dimensions before their loops start, from a fixed
// seed or a fixed pattern, so repeated runs do the same work. The two match scans and the move
// search read a const board that every iteration can share. The cascade step changes its board, so
// it rebuilds one from the same start each time and keeps its own clock. Counters and the error
// check report what the last iteration found.
constexpr int Rows = 11;
constexpr int Columns = 9;

// Draws nothing and has no tiles, so only the rules are measured.
class NullBoardView final : public Core::IGridView {
public:
    void BuildView(const Grid::GridModel&) override {}
    Platform::Vec3 GridToWorld(int row, int col) const override {
        // One world unit per cell, with column as x and row as y: row 4, column 7 gives (7, 4, 0).
        return {static_cast<float>(col), static_cast<float>(row), 0.0f};
    }
    std::shared_ptr<Core::ITileView> GetTileView(int, int) const override { return nullptr; }
    Core::ViewTween AnimateSwap(Grid::CellPos, Grid::CellPos) override { return nullptr; }
    void AnimateInvalidSwap(Grid::CellPos, Grid::CellPos, std::function<void()> onComplete) override {
        // There is no animation to wait for, so completion is reported at once; the test is needed
        // because calling an empty std::function throws.
        if (onComplete) onComplete();
    }
    Core::ViewTween MoveTileView(int, int, int, int) override { return nullptr; }
    Core::ViewTween SpawnTileAt(int, int, const Grid::Cell&, Platform::Vec3) override { return nullptr; }
    void MergeCell(int, int, Platform::Vec3) override {}
    void ClearCell(int, int) override {}
};

// Random cubes from a fixed seed with a few boxes and vases: several groups of every size.
Grid::GridModel RandomBoard() {
    Grid::LevelStream cubes(12345);
    Grid::GridModel model;
    model.Resize(Rows, Columns);
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Columns; ++col) model.SetCellSilent(row, col, cubes.DrawCube());
    }
    for (const auto& [row, col, code] : std::vector<std::tuple<int, int, std::string>>{
             {1, 1, "bo"}, {1, 7, "bo"}, {4, 4, "v"}, {6, 2, "ice"}, {6, 6, "ice"}, {9, 4, "bo"}}) {
        // The fixed pieces overwrite cubes that were already drawn, so changing this list leaves
        // the colours of all other cells as they were.
        model.SetCellSilent(row, col, Grid::CellTypeParser::ParseFixed(code));
    }
    return model;
}

// Diagonal colour stripes: no match and no move anywhere.
Grid::GridModel StripeBoard() {
    static const char* const codes[] = {"r", "g", "b", "y"};
    Grid::GridModel model;
    model.Resize(Rows, Columns);
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Columns; ++col) {
            // A step right moves one colour on and a step down moves two: row 1, column 3 gives (2
            // + 3) % 4 = 1, "g". Direct neighbours therefore always differ, and a column repeats
            // every second row (r, b, r, b), so one swap lines up two equal cubes at most.
            model.SetCellSilent(row, col, Grid::CellTypeParser::ParseFixed(codes[(2 * row + col) % 4]));
        }
    }
    return model;
}

Grid::GridModel DeepCopy(const Grid::GridModel& source) {
    Grid::GridModel copy;
    copy.Resize(source.Rows(), source.Columns());
    for (int row = 0; row < source.Rows(); ++row) {
        for (int col = 0; col < source.Columns(); ++col) {
            const auto& cell = source.GetCell(row, col);
            // Each cell is made anew from its type and colour index; nothing else is taken over
            // from the source cell.
            copy.SetCellSilent(row, col, Grid::Cell::Make(cell.Type, cell.ColorIndex));
        }
    }
    return copy;
}

void BM_FindAllMatches_RandomBoard(benchmark::State& state) {
    const auto model = RandomBoard();
    const GameLogic::MatchFinder finder;
    std::size_t groups = 0;
    for (auto _ : state) {
        auto found = finder.FindAllMatches(model);
        // Overwritten rather than summed, so the counter shows the groups of one scan however many
        // iterations run.
        groups = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FindAllMatches_RandomBoard);

void BM_FindAllMatches_NoMatch(benchmark::State& state) {
    const auto model = StripeBoard();
    const GameLogic::MatchFinder finder;
    for (auto _ : state) {
        auto found = finder.FindAllMatches(model);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindAllMatches_NoMatch);

// match -> apply every group (obstacles after each) -> falls -> refill, on a fresh copy each time.
void BM_CascadeStep(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);  // obstacle lines would swamp the figures
    const auto start = RandomBoard();
    const GameLogic::MatchFinder finder;
    const PowerUps::PowerUpSpawner spawner;
    const GameLogic::ObstacleSystem obstacles;
    const GameLogic::GravitySystem gravity;
    NullBoardView view;
    std::size_t cleared = 0;
    std::size_t refilled = 0;
    for (auto _ : state) {
        auto model = DeepCopy(start);
        // Reseeded for each iteration, so every refill draws from the same start of the sequence.
        Grid::LevelStream stream(99);
        // The clock starts after the board copy and the stream are made, which keeps their cost
        // out of the figure.
        const auto begin = std::chrono::steady_clock::now();

        cleared = 0;
        GameLogic::BoardEdit board(model);
        std::vector<Grid::CellPos> emptied;
        // The scan runs once, before the first group is applied, so later groups still come from
        // the untouched board.
        for (const auto& group : finder.FindAllMatches(model)) {
            spawner.ProcessMatchGroup(group, board, emptied);
            cleared += emptied.size();
            obstacles.ProcessAdjacentObstacles(emptied, board);
        }
        GameLogic::BoardPresenter::Show(board.Changes(), view);
        // Falls are worked out while the cleared cells are still open; refilling first would leave
        // nothing to fall into them.
        auto falls = gravity.CalculateFalls(model);
        gravity.ApplyFalls(model, falls);
        refilled = gravity.FillFromTop(model, stream).size();

        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        benchmark::DoNotOptimize(model);
    }
    state.counters["cleared"] = static_cast<double>(cleared);
    state.counters["refilled"] = static_cast<double>(refilled);
    // The echo setting is shared by the whole process, so it is switched back on for whatever runs
    // next.
    Platform::Log::SetEchoToStderr(true);
}
// Makes the library use the time passed to SetIterationTime instead of timing the whole loop body,
// copy included.
BENCHMARK(BM_CascadeStep)->UseManualTime();

void BM_BoardMovesFind_NoMove(benchmark::State& state) {
    const auto model = StripeBoard();
    Grid::CellPos from;
    Grid::CellPos to;
    // Starts as true so that only a search that really ran and returned false passes the check
    // after the loop.
    bool found = true;
    for (auto _ : state) {
        found = GameLogic::BoardMoves::Find(model, from, to);
        benchmark::DoNotOptimize(found);
    }
    if (found) state.SkipWithError("the stripe board should have no move");
}
BENCHMARK(BM_BoardMovesFind_NoMove);

}  // namespace
