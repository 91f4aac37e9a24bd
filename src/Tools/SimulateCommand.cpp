// simulate: whole games played by the bot through the turn engine over the zero-time view, with
// per-level results and the engine's speed (the bot's thinking is timed apart from it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/System/ProcessSignals.h"
#include "Tools/Bot.h"
#include "Tools/Commands.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"

namespace Match3::Tools {
namespace {

using Clock = std::chrono::steady_clock;

// splitmix64 finaliser: every (seed, level, run) gets its own unrelated stream.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

std::uint64_t RunSeed(std::uint64_t seed, std::size_t level, int run) {
    return Mix(Mix(Mix(seed) ^ level) ^ static_cast<std::uint64_t>(run));
}

constexpr std::uint64_t BotSalt = 0x626f74ull;
// A bot move the engine refused (the bot's rules and the engine's disagree) is tried this many times
// in a row before the game is given up as stuck.
constexpr int MaxRefusals = 3;

struct LevelResult {
    std::string name;
    int budget = 0;  // the level's move count
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    std::vector<int> movesLeftOnWin;
    std::vector<int> goalsLeftOnLoss;
    long long turns = 0;
    double engineSeconds = 0.0;
    double botSeconds = 0.0;
};

double Median(std::vector<int> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int GoalsLeft(const Core::GoalMap& goals) {
    int left = 0;
    for (const auto& [type, count] : goals) left += count;
    return left;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Plays one game; returns its moves in the replay's syntax.
std::string PlayOne(LevelSession& session, const LevelSource& level, std::uint64_t seed, int streak,
                    LevelResult& result) {
    session.Begin(level, seed, streak);
    std::string script;
    Bot bot(seed ^ BotSalt);
    int refusals = 0;
    while (!session.Won() && !session.Lost() && !Platform::ProcessSignals::StopRequested()) {
        const auto thinkStart = Clock::now();
        const auto move = bot.Choose(session.Model());
        result.botSeconds += Seconds(Clock::now() - thinkStart);
        if (!move) break;  // no legal move: the rescue should make this impossible

        script += (script.empty() ? "" : "; ") + move->ToScript();
        const std::int32_t movesBefore = session.MovesRemaining();
        const auto playStart = Clock::now();
        if (move->kind == BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else {
            session.Swipe(move->from, move->to);
        }
        result.engineSeconds += Seconds(Clock::now() - playStart);
        ++result.turns;
        if (session.MovesRemaining() == movesBefore && !session.Won() && !session.Lost()) {
            if (++refusals >= MaxRefusals) break;
        } else {
            refusals = 0;
        }
    }
    ++result.runs;
    if (session.Won()) {
        ++result.wins;
        result.movesLeftOnWin.push_back(session.MovesRemaining());
    } else {
        if (!session.Lost()) ++result.stuck;
        result.goalsLeftOnLoss.push_back(GoalsLeft(session.GoalsRemaining()));
    }
    return script;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

double Rate(const LevelResult& r) { return r.runs == 0 ? 0.0 : 100.0 * r.wins / r.runs; }
std::string MovesLeft(const LevelResult& r) { return r.wins == 0 ? "-" : Fixed(Median(r.movesLeftOnWin), 1); }
std::string GoalsLeft(const LevelResult& r) {
    return r.goalsLeftOnLoss.empty() ? "-" : Fixed(Median(r.goalsLeftOnLoss), 1);
}
std::string TurnsPerSecond(long long turns, double seconds) {
    return seconds > 0.0 ? Fixed(static_cast<double>(turns) / seconds, 0) : "-";
}
std::string BotMs(long long turns, double seconds) {
    return turns > 0 ? Fixed(1000.0 * seconds / static_cast<double>(turns), 3) : "-";
}

void PrintText(const std::vector<LevelResult>& results, const LevelResult& total, std::ostream& out) {
    out << "level            moves  runs   win%  moves-left(win)  goals-left(loss)   turns  engine-turns/s  bot-ms/turn\n";
    auto row = [&](const LevelResult& r) {
        std::string name = r.name;
        if (name.size() < 16) name += std::string(16 - name.size(), ' ');
        out << name << Pad(r.budget > 0 ? std::to_string(r.budget) : "", 6) << Pad(std::to_string(r.runs), 6) << Pad(Fixed(Rate(r), 1), 7) << Pad(MovesLeft(r), 17)
            << Pad(GoalsLeft(r), 18) << Pad(std::to_string(r.turns), 8)
            << Pad(TurnsPerSecond(r.turns, r.engineSeconds), 16) << Pad(BotMs(r.turns, r.botSeconds), 13);
        if (r.stuck > 0) out << "  (" << r.stuck << " stuck)";
        out << '\n';
    };
    for (const auto& r : results) row(r);
    if (results.size() > 1) row(total);
}

void PrintMarkdown(const std::vector<LevelResult>& results, const LevelResult& total, const SimulateOptions& options,
                   std::ostream& out) {
    out << "# Level balance\n\n"
        << "Bot results per level: " << options.runs << " games each, seed " << options.seed
        << ", starting win streak " << options.streak << ". Regenerate with\n\n"
        << "    mendrel-tool simulate --level all --runs " << options.runs << " --seed " << options.seed
        << (options.streak > 0 ? " --streak " + std::to_string(options.streak) : std::string())
        << " --markdown > docs/balance.md\n\n"
        << "The bot plays every legal move's preview on a copy of the board (goal obstacles hit first, then\n"
        << "power-ups made, then cubes cleared near the obstacles) with a short look at the best follow-up;\n"
        << "it never buys extra moves. Moves is the level's move budget; moves left and goals left are\n"
        << "medians over the won and the lost games.\n\n"
        << "| Level | Moves | Win rate | Moves left (win) | Goals left (loss) |\n"
        << "|---:|---:|---:|---:|---:|\n";
    for (const auto& r : results) {
        out << "| " << r.name << " | " << r.budget << " | " << Fixed(Rate(r), 1) << "% | " << MovesLeft(r) << " | "
            << GoalsLeft(r) << " |\n";
    }
    out << "\nEngine speed of this run: " << TurnsPerSecond(total.turns, total.engineSeconds)
        << " turns per second over " << total.turns << " turns; the bot thought " << BotMs(total.turns, total.botSeconds)
        << " ms per turn.\n";
}

}  // namespace

void RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<LevelSource> levels;
    for (const auto& choice : options.levels) {
        try {
            levels.push_back(LevelSource::Open(choice));
        } catch (const std::runtime_error& error) {
            throw std::invalid_argument(error.what());
        }
    }

    LevelSession session(LevelSession::SceneKind::TurnOnly);
    std::vector<LevelResult> results;
    LevelResult total;
    total.name = "all";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelResult result;
        result.name = options.levels[i].number ? std::to_string(*options.levels[i].number) : options.levels[i].file;
        result.budget = levels[i].Data().move_count;
        for (int run = 0; run < options.runs; ++run) {
            // A stopped run prints no table: its numbers would cover games that were cut short.
            if (Platform::ProcessSignals::StopRequested()) return;
            const std::uint64_t seed = RunSeed(options.seed, static_cast<std::size_t>(levels[i].SceneNumber()), run);
            const int winsBefore = result.wins;
            const std::string script = PlayOne(session, levels[i], seed, options.streak, result);
            if (options.trace) {
                err << result.name << " run " << run << (result.wins > winsBefore ? " won" : " lost") << ": --seed "
                    << seed << " --moves \"" << script << "\"\n";
            }
        }
        total.runs += result.runs;
        total.wins += result.wins;
        total.stuck += result.stuck;
        total.turns += result.turns;
        total.engineSeconds += result.engineSeconds;
        total.botSeconds += result.botSeconds;
        total.movesLeftOnWin.insert(total.movesLeftOnWin.end(), result.movesLeftOnWin.begin(), result.movesLeftOnWin.end());
        total.goalsLeftOnLoss.insert(total.goalsLeftOnLoss.end(), result.goalsLeftOnLoss.begin(),
                                     result.goalsLeftOnLoss.end());
        results.push_back(std::move(result));
    }
    if (options.markdown) {
        PrintMarkdown(results, total, options, out);
    } else {
        PrintText(results, total, out);
    }
}

}  // namespace Match3::Tools
