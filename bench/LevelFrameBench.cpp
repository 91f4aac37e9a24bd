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
#include <memory>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Data/SaveSystem.h"
#include "GameLogic/BoardController.h"
#include "Grid/CellTypeParser.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"
#include "Platform/Text/TextBlock.h"
#include "UI/EconomyOverlay.h"
#include "UI/LevelUIController.h"
#include "UI/MendrelPresentation.h"
#include "UI/ModernHud.h"

namespace {

using namespace Match3;
using Clock = std::chrono::steady_clock;

constexpr float FixedStep = 1.0f / 60.0f;
constexpr int TimedFrames = 600;
constexpr int LevelNumber = 10;  // 9 columns x 11 rows
constexpr int WarmUpLimit = 600;

// A cluster that chains: the TNT in the middle catches a rocket whose row reaches two column rockets,
// whose columns reach the rockets and TNTs near the top and bottom; the lightning joins from the side.
struct Placement {
    Grid::CellPos at;
    Grid::CellType type;
};
const Placement ChainCluster[] = {
    {{4, 5}, Grid::CellType::TNT},
    {{2, 5}, Grid::CellType::HorizontalRocket},
    {{0, 5}, Grid::CellType::VerticalRocket},
    {{8, 5}, Grid::CellType::VerticalRocket},
    {{0, 1}, Grid::CellType::HorizontalRocket},
    {{8, 9}, Grid::CellType::HorizontalRocket},
    {{4, 1}, Grid::CellType::TNT},
    {{4, 9}, Grid::CellType::TNT},
    {{6, 6}, Grid::CellType::Lightning},
};
const Grid::CellPos Trigger{4, 5};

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

// Counts what the frames did, so the figures can be read against the work.
struct Activity {
    std::int64_t activations = 0;
    std::int64_t pops = 0;
    std::int64_t chains = 0;
    std::int64_t restarts = 0;
    bool over = false;
    void OnActivated(const Core::PowerUpActivatedEvent&) { ++activations; }
    void OnPopped(const Core::TilePoppedEvent&) { ++pops; }
    void OnWon(const Core::GameWonEvent&) { over = true; }
    void OnLost(const Core::GameLostEvent&) { over = true; }

    // The level scene's bootstrapper empties the bus on every load, so this follows each load.
    void Listen(bool on) {
        if (on) {
            Core::EventBus::Subscribe(this, &Activity::OnActivated);
            Core::EventBus::Subscribe(this, &Activity::OnPopped);
            Core::EventBus::Subscribe(this, &Activity::OnWon);
            Core::EventBus::Subscribe(this, &Activity::OnLost);
        } else {
            Core::EventBus::Unsubscribe(this, &Activity::OnActivated);
            Core::EventBus::Unsubscribe(this, &Activity::OnPopped);
            Core::EventBus::Unsubscribe(this, &Activity::OnWon);
            Core::EventBus::Unsubscribe(this, &Activity::OnLost);
        }
    }
};

class LevelRun {
public:
    LevelRun(int width, int height, bool caching) {
        Platform::Log::SetEchoToStderr(false);  // the rules' log lines would swamp the figures
        Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(""));
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
        Platform::Random::SetProcessSeed(7);
        Platform::EngineOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.renderEveryFrame = false;
        engine = std::make_unique<Platform::Engine>(options);
        Scenes::RegisterGameScenes(*engine, Scenes::LevelSceneConfig{.debugLevelOverride = LevelNumber,
                                                                     .boardView = Scenes::LevelBoardView::Animated});
        // As the application's start-up hooks do: every loaded scene gets its presentation root.
        engine->AddStartupHook([](Platform::Engine& booted) { UI::MendrelPresentation::Boot(booted); });
        engine->GetGraphics().SetCaching(caching);
        engine->Boot("LevelScene");
        activity.Listen(true);
        Settle();
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;
    ~LevelRun() { activity.Listen(false); }

    // Untimed: steps until the level is up and idle.
    void Settle() {
        for (int i = 0; i < WarmUpLimit && !Idle(); ++i) engine->Step(FixedStep);
    }

    // Untimed: a won or lost level is played again from its start.
    void RestartIfOver() {
        if (!activity.over) return;
        activity.over = false;
        ++activity.restarts;
        engine->LoadScene("LevelScene");
        engine->Step(FixedStep);
        activity.Listen(true);
        Settle();
    }

    bool Idle() const {
        auto controller = engine->FindFirst<GameLogic::BoardController>();
        return controller && controller->IsIdle();
    }

    // Between turns: places the cluster and taps its middle. False when the board cannot take it.
    bool StartChain() {
        auto controller = engine->FindFirst<GameLogic::BoardController>();
        if (!controller || !controller->IsIdle()) return false;
        bool any = false;
        for (const Placement& p : ChainCluster) any = controller->PlacePowerUpAt(p.at, p.type) || any;
        if (!any) return false;
        Core::EventBus::Publish(Core::TappedEvent{Trigger});
        ++activity.chains;
        return true;
    }

    // The texts of the interface's labels the player sees during play.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        if (const auto hud = engine->FindFirst<UI::ModernHud>()) {
            for (const auto& label : {hud->LevelLabel(), hud->GoalsLabel(), hud->MovesLabel()}) {
                texts.push_back(label ? label->Text() : "");
            }
        }
        if (const auto overlay = UI::EconomyOverlay::Current()) {
            for (const auto& label : {overlay->GuidanceText(), overlay->LivesLabel(), overlay->BalanceLabel()}) {
                texts.push_back(label ? label->Text() : "");
            }
        }
        if (const auto controller = engine->FindFirst<UI::LevelUIController>()) {
            for (const auto& [type, entry] : controller->GoalEntries()) {
                texts.push_back(entry && entry->CountText() ? entry->CountText()->Text() : "");
            }
        }
        return texts;
    }

    std::unique_ptr<Platform::Engine> engine;
    Activity activity;
};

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
