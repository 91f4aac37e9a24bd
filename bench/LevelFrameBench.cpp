// Frame cost of a level during chain reactions: the game's own level scene with its animated board
// (grid view, tiles, pool, swipe input, board effects) on a 9 x 11 board (level 10) at 540 x 960 and
// 1080 x 1920, with every per-scene component the game adds, headless and in fixed 1/60 s steps. Each time the board
// is idle, a cluster of power-ups is placed and the middle one tapped, so the 600 timed frames are
// mostly blasts, chained activations, effects, falls and refills; a level that ends is started again
// between two timed frames. Update (Engine::Step with drawing off) and the software render (RenderNow)
// are timed apart; the counters give the median and 99th percentile of each and of their sum, in ms.
// The level's interface is on screen (HUD bar, goal strip, store overlay with its toolbar and guidance
// line, level guide): text_rasters counts the text pictures made during the timed frames, against
// text_changes, the label texts that changed between two frames.
// Each size runs with the render caches on and off, so the two can be compared under the same load.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChainRun.h"
#include "Platform/Text/TextBlock.h"

namespace {

using namespace Match3;
using namespace Match3::Bench;
using Clock = std::chrono::steady_clock;

constexpr int TimedFrames = 600;

struct Percentiles {
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

Percentiles Of(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(index, values.size() - 1)];
    };
    return {at(0.5), at(0.99), values.back()};
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// With `withChains` off the board only idles, which gives the cost of the board's picture alone.
void LevelFrames(benchmark::State& state, bool withChains) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool caching = state.range(2) != 0;
    // MENDREL_BENCH_SHOT=DIR keeps pictures of the first run's frames 40, 120 and 300 (mid-chain) in DIR,
    // so two builds can be compared picture by picture.
    const char* shots = std::getenv("MENDREL_BENCH_SHOT");
    bool first = true;
    std::vector<double> update;
    std::vector<double> render;
    std::vector<double> frame;
    std::int64_t chains = 0;
    std::int64_t activations = 0;
    std::int64_t pops = 0;
    std::int64_t restarts = 0;
    std::int64_t rasters = 0;
    std::int64_t textChanges = 0;
    for (auto _ : state) {
        LevelRun run(width, height, caching);
        if (!run.Idle()) {
            state.SkipWithError("the level did not come up");
            return;
        }
        run.engine->RenderNow();  // every label's first picture is made before the timed frames
        const std::int64_t rastersBefore = Platform::TextBlock::TotalRasterCount();
        std::int64_t changes = 0;
        auto shown = run.Texts();
        for (int i = 0; i < TimedFrames; ++i) {
            // The next chain starts as soon as the last has settled (outside the timed frame).
            run.RestartIfOver();
            if (withChains) run.StartChain();
            const auto begin = Clock::now();
            run.engine->Step(FixedStep);
            const auto stepped = Clock::now();
            run.engine->RenderNow();
            // Without a window nothing presents; a flush makes sure queued drawing is inside the timing.
            SDL_RenderFlush(run.engine->GetGraphics().Renderer());
            const auto drawn = Clock::now();
            if (shots != nullptr && first && (i == 40 || i == 120 || i == 300)) {
                const std::string name = std::string(withChains ? "chain-" : "idle-") + std::to_string(width) + "x" +
                                         std::to_string(height) + "-" + std::to_string(i) +
                                         (caching ? "" : "-uncached") + ".png";
                run.engine->GetGraphics().SaveScreenshot(std::string(shots) + "/" + name);
            }
            const auto now = run.Texts();
            for (std::size_t k = 0; k < now.size() && k < shown.size(); ++k) changes += now[k] != shown[k] ? 1 : 0;
            shown = now;
            update.push_back(Milliseconds(stepped - begin));
            render.push_back(Milliseconds(drawn - stepped));
            frame.push_back(Milliseconds(drawn - begin));
        }
        first = false;
        rasters += Platform::TextBlock::TotalRasterCount() - rastersBefore;
        textChanges += changes;
        chains += run.activity.chains;
        activations += run.activity.activations;
        pops += run.activity.pops;
        restarts += run.activity.restarts;
    }
    const auto u = Of(update);
    const auto r = Of(render);
    const auto f = Of(frame);
    state.counters["update_med_ms"] = u.median;
    state.counters["update_p99_ms"] = u.p99;
    state.counters["update_max_ms"] = u.max;
    state.counters["render_med_ms"] = r.median;
    state.counters["render_p99_ms"] = r.p99;
    state.counters["render_max_ms"] = r.max;
    state.counters["frame_med_ms"] = f.median;
    state.counters["frame_p99_ms"] = f.p99;
    const auto runs = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["chains"] = static_cast<double>(chains) / runs;
    state.counters["activations"] = static_cast<double>(activations) / runs;
    state.counters["pops"] = static_cast<double>(pops) / runs;
    state.counters["restarts"] = static_cast<double>(restarts) / runs;
    state.counters["text_rasters"] = static_cast<double>(rasters) / runs;
    state.counters["text_changes"] = static_cast<double>(textChanges) / runs;
}

void BM_LevelChainFrames(benchmark::State& state) { LevelFrames(state, true); }
// Arguments: width, height, render caches on (1) or off (0); the pictures are the same either way.
BENCHMARK(BM_LevelChainFrames)
    ->ArgsProduct({{540}, {960}, {1, 0}})
    ->ArgsProduct({{1080}, {1920}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LevelIdleFrames(benchmark::State& state) { LevelFrames(state, false); }
BENCHMARK(BM_LevelIdleFrames)
    ->ArgsProduct({{540}, {960}, {1, 0}})
    ->ArgsProduct({{1080}, {1920}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
