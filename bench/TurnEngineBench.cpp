// Speed of the turn engine as the tool runs it: the level scene's turn engine over the zero-time
// view, headless, fixed 1/60 s steps, whole player turns with their cascades, refills, obstacle hits
// and end-of-turn move search. Only the turn (publishing the input, stepping until the board is idle,
// won or lost) is timed; choosing the move and starting new games are not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/Bot.h"
#include "Tools/BotMoves.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"
#include "Tools/ToolArguments.h"

namespace {

using namespace Match3;

struct Harness {
    Harness() {
        Platform::Log::SetEchoToStderr(false);  // the rules' log lines would swamp the figures
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    }
};

// Plays legal moves on the levels in turn: random ones (a cheap stand-in for a player), or the bot's.
void PlayTurns(benchmark::State& state, const std::vector<int>& levelNumbers, bool bot = false) {
    static Harness harness;
    std::vector<Tools::LevelSource> levels;
    for (int n : levelNumbers) levels.push_back(Tools::LevelSource::Open(Tools::LevelChoice{n, {}}));
    Tools::LevelSession session(Tools::LevelSession::SceneKind::TurnOnly);
    std::uint64_t pick = 0x2545F4914F6CDD1Dull;
    std::uint64_t game = 0;
    std::size_t level = 0;
    std::int64_t turns = 0;
    const std::int64_t framesBefore = session.Frames();

    Tools::Bot player(1);
    session.Begin(levels[level], game, 0);
    for (auto _ : state) {
        auto moves = Tools::LegalMoves(session.Model());
        if (session.Won() || session.Lost() || moves.empty()) {
            level = (level + 1) % levels.size();
            session.Begin(levels[level], ++game, 0);
            moves = Tools::LegalMoves(session.Model());
        }
        pick = pick * 6364136223846793005ull + 1442695040888963407ull;
        Tools::BotMove move = moves[static_cast<std::size_t>((pick >> 33) % moves.size())];
        if (bot) move = player.Choose(session.Model()).value_or(move);

        const auto begin = std::chrono::steady_clock::now();
        if (move.kind == Tools::BotMove::Kind::Tap) {
            session.Tap(move.from);
        } else {
            session.Swipe(move.from, move.to);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++turns;
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["frames/turn"] =
        static_cast<double>(session.Frames() - framesBefore) / static_cast<double>(turns > 0 ? turns : 1);
}

void BM_PlayerTurn_Level1(benchmark::State& state) { PlayTurns(state, {1}); }
BENCHMARK(BM_PlayerTurn_Level1)->UseManualTime();

void BM_PlayerTurn_AllLevels(benchmark::State& state) {
    std::vector<int> all;
    for (int n = 1; n <= 40; ++n) all.push_back(n);
    PlayTurns(state, all);
}
BENCHMARK(BM_PlayerTurn_AllLevels)->UseManualTime();

// The turns the simulation plays: the bot favours power-ups, so its turns clear more and cascade more.
void BM_BotTurn_AllLevels(benchmark::State& state) {
    std::vector<int> all;
    for (int n = 1; n <= 40; ++n) all.push_back(n);
    PlayTurns(state, all, true);
}
BENCHMARK(BM_BotTurn_AllLevels)->UseManualTime();

// The bot's thinking per turn on the boards of its own games over all levels: the figure the
// simulate table's bot column reports.
void BM_BotChoose_AllLevels(benchmark::State& state) {
    static Harness harness;
    std::vector<Tools::LevelSource> levels;
    for (int n = 1; n <= 40; ++n) levels.push_back(Tools::LevelSource::Open(Tools::LevelChoice{n, {}}));
    Tools::LevelSession session(Tools::LevelSession::SceneKind::TurnOnly);
    std::uint64_t game = 0;
    std::size_t level = 0;
    Tools::Bot bot(7);
    session.Begin(levels[level], game, 0);
    for (auto _ : state) {
        if (session.Won() || session.Lost()) {
            level = (level + 1) % levels.size();
            session.Begin(levels[level], ++game, 0);
        }
        const auto begin = std::chrono::steady_clock::now();
        const auto move = bot.Choose(session.Model());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!move) {
            session.Begin(levels[level], ++game, 0);
            continue;
        }
        if (move->kind == Tools::BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else {
            session.Swipe(move->from, move->to);
        }
    }
}
BENCHMARK(BM_BotChoose_AllLevels)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
