// The server's check of a reported win, per level: 100 won attempts a level (the plain winning
// player's, from fixed seeds, with the gifts of a streak of 3) replayed by LevelReplay::Check; the
// counters give the median, 99th percentile and slowest replay in microseconds (target: p99 under
// 2000 on every level).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameLogic/Rules/LevelReplay.h"
#include "Support/WinningMoves.h"

namespace {

using namespace Match3;

void BM_ReplayWin(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const Grid::LevelData level = Testing::ShippedLevel(number);
    constexpr int Games = 100;
    constexpr int Streak = 3;
    struct Game {
        std::uint64_t seed;
        Testing::PlayedWin win;
    };
    std::vector<Game> games;
    for (int i = 0; i < Games; ++i) {
        const std::uint64_t seed = 0x5eed0000ull + static_cast<std::uint64_t>(number * 1000 + i);
        games.push_back({seed, Testing::WinningMoves(level, seed, Streak)});
    }
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (const Game& game : games) {
            GameLogic::ReplayAllowance allowance;
            allowance.continues = game.win.continues;
            const auto begin = std::chrono::steady_clock::now();
            const auto verdict = GameLogic::LevelReplay::Check(level, game.seed, Streak, game.win.moves, allowance);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
            if (!verdict.verified) state.SkipWithError(("a genuine win was refused: " + verdict.reason).c_str());
            benchmark::DoNotOptimize(verdict);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_ReplayWin)->DenseRange(1, 40)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
