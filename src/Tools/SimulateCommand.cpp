// simulate: whole games played by the bot through the turn engine over the zero-time view, with
// per-level results and the engine's speed (the bot's thinking is timed apart from it). With several
// jobs the games are dealt to worker processes, each with its own engine, and gathered back in game
// order, so the table and the traces are the same for any number of jobs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/System/ProcessSignals.h"
#include "Tools/BalanceStats.h"
#include "Tools/Bot.h"
#include "Tools/CasualBot.h"
#include "Tools/Commands.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"

namespace Match3::Tools {
namespace {

// The processor time of the calling thread: the figures are one core's work, whatever else the
// machine runs meanwhile.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    // The seconds are widened to 64 bits before the multiplication, so the product can't overflow
    // a narrower type: 2 s and 500 ns give 2000000500. Each thread has its own count, so two
    // readings may be subtracted only if the same thread took both.
    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec));
    }
};

// splitmix64 finaliser: every (seed, level, run) gets its own unrelated stream.
std::uint64_t Mix(std::uint64_t value) {
    // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on. The addition, the
    // xor-shifts and the odd multipliers can each be undone, so two different inputs can't give
    // the same output.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// Mixing between the steps keeps the arguments apart: a plain xor would give seed 1, level 2 and
// seed 2, level 1 the same value, 3. For a fixed seed and level, different runs get different
// seeds, because Mix is one-to-one.
std::uint64_t RunSeed(std::uint64_t seed, std::size_t level, int run) {
    return Mix(Mix(Mix(seed) ^ level) ^ static_cast<std::uint64_t>(run));
}

// Xored into the game's seed, so a bot isn't seeded with the same number as the board it plays on.
// Changing a salt changes the seed that bot gets in each game.
constexpr std::uint64_t BotSalt = 0x626f74ull;
constexpr std::uint64_t CasualSalt = 0x63617375616cull;
// A bot move the engine refused (the bot's rules and the engine's disagree) is tried this many times
// in a row before the game is given up as stuck.
constexpr int MaxRefusals = 3;

// Serves as a level's row and as a bot's total over its levels. A total leaves budget at 0, which
// PrintText shows as a blank. movesLeftOnWin has one entry per win and goalsLeftOnLoss one per
// other game, stuck ones included, so their sizes add up to runs.
struct LevelResult {
    std::string name;
    int budget = 0;  // the level's move count
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    NearMisses near;
    SeedBlocks blocks;
    std::vector<int> movesLeftOnWin;
    std::vector<int> goalsLeftOnLoss;
    long long turns = 0;
    double engineSeconds = 0.0;
    double botSeconds = 0.0;
};

// Adds up the counts of all goal types, so goals of 3 and 5 give 8; an empty map gives 0.
int GoalsLeft(const Core::GoalMap& goals) {
    int left = 0;
    for (const auto& [type, count] : goals) left += count;
    return left;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One game's outcome, all a level's row needs.
struct GameResult {
    // Both flags stay false when a game ends without a verdict, through refused moves, no legal
    // move or a stop signal. Add counts such a game as stuck.
    bool won = false;
    bool lost = false;
    int movesLeft = 0;
    int goalsLeft = 0;
    int goalsAtStart = 0;
    long long turns = 0;
    double engineSeconds = 0.0;
    double botSeconds = 0.0;
    std::string script;  // the moves in the replay's syntax
};

// Plays one game to its end on a session that is reused from game to game, so Begin has to come
// first. The outcome is read from the session after the loop, whichever way the loop ended.
GameResult PlayOne(LevelSession& session, const LevelSource& level, std::uint64_t seed, int streak, BotKind kind) {
    GameResult result;
    session.Begin(level, seed, streak);
    // Must be read before the first move: the near-miss figure compares the goals left at the end
    // with this number.
    result.goalsAtStart = GoalsLeft(session.GoalsRemaining());
    // Exactly one of the two is filled, and the choice in the loop depends on it: an empty casual
    // means that strong holds the bot.
    std::optional<Bot> strong;
    std::optional<CasualBot> casual;
    if (kind == BotKind::Casual) {
        casual.emplace(seed ^ CasualSalt);
    } else {
        strong.emplace(seed ^ BotSalt);
    }
    int refusals = 0;
    while (!session.Won() && !session.Lost() && !Platform::ProcessSignals::StopRequested()) {
        const auto thinkStart = Clock::now();
        const auto move = casual ? casual->Choose(session.Model()) : strong->Choose(session.Model());
        result.botSeconds += Seconds(Clock::now() - thinkStart);
        if (!move) break;  // no legal move: the rescue should make this impossible

        // Recorded before the move is played, so a refused move is part of the script too.
        result.script += (result.script.empty() ? "" : "; ") + move->ToScript();
        const std::int32_t movesBefore = session.MovesRemaining();
        const auto playStart = Clock::now();
        if (move->kind == BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else {
            session.Swipe(move->from, move->to);
        }
        result.engineSeconds += Seconds(Clock::now() - playStart);
        ++result.turns;
        // A refusal shows only as a move count that didn't change while the game is still open.
        // The won and lost checks keep a finishing move from being taken for one.
        if (session.MovesRemaining() == movesBefore && !session.Won() && !session.Lost()) {
            if (++refusals >= MaxRefusals) break;
        } else {
            // Only refusals in a row count: two refusals, an accepted move and two more refusals
            // leave the counter at 2, and the game goes on.
            refusals = 0;
        }
    }
    result.won = session.Won();
    result.lost = session.Lost();
    result.movesLeft = session.MovesRemaining();
    result.goalsLeft = GoalsLeft(session.GoalsRemaining());
    return result;
}

// Adds one game to its level's row. The run number and the planned number of runs go to the seed
// blocks, which need the game's place among the seeds as well as its result.
void Add(LevelResult& row, const GameResult& game, int run, int runs) {
    ++row.runs;
    row.blocks.Add(run, runs, game.won);
    row.near.Add(game.won, game.goalsLeft, game.goalsAtStart);
    row.turns += game.turns;
    row.engineSeconds += game.engineSeconds;
    row.botSeconds += game.botSeconds;
    if (game.won) {
        ++row.wins;
        row.movesLeftOnWin.push_back(game.movesLeft);
    } else {
        // A stuck game counts as not won in the win rate, and its remaining goals enter the same
        // median as those of the lost games.
        if (!game.lost) ++row.stuck;
        row.goalsLeftOnLoss.push_back(game.goalsLeft);
    }
}

// One game to play: which level, which run, its seed. `messages` holds what the game wrote to stderr.
struct Game {
    std::size_t level = 0;
    std::size_t bot = 0;  // index into the options' bots
    int run = 0;
    std::uint64_t seed = 0;
    GameResult result;
    std::string messages;
};

// A worker's results travel through a temporary file: a header line per game, then its script and its
// messages, each as many bytes as the header says.
void WriteResult(std::FILE* file, std::size_t index, const Game& game) {
    const GameResult& r = game.result;
    // The order of the fields must match the fscanf in ReadResults. The index tells the parent
    // which game the record belongs to, and 17 significant digits bring a double back exactly.
    std::fprintf(file, "%zu %d %d %d %d %d %lld %.17g %.17g %zu %zu\n", index, r.won ? 1 : 0, r.lost ? 1 : 0,
                 r.movesLeft, r.goalsLeft, r.goalsAtStart, r.turns, r.engineSeconds, r.botSeconds, r.script.size(),
                 game.messages.size());
    // Written as raw bytes because the script contains spaces and the messages contain line
    // breaks, so a formatted read could not tell where either ends.
    std::fwrite(r.script.data(), 1, r.script.size(), file);
    std::fwrite(game.messages.data(), 1, game.messages.size(), file);
}

// Reads exactly count bytes or throws, so a truncated file can't pass for a shorter script. A
// count of 0 gives an empty string without touching the file.
std::string ReadBytes(std::FILE* file, std::size_t count) {
    std::string text(count, '\0');
    if (count > 0 && std::fread(text.data(), 1, count, file) != count) {
        throw std::runtime_error("a simulate worker's results were cut short");
    }
    return text;
}

// Fills in the games one worker played and marks them in done. Games it didn't reach stay
// unmarked, which the caller checks after reading all the files.
void ReadResults(std::FILE* file, std::vector<Game>& games, std::vector<bool>& done) {
    // The worker wrote through the same open file, so the shared position stands at the end of its
    // output and reading has to go back to the start.
    std::rewind(file);
    std::size_t index = 0;
    int won = 0;
    int lost = 0;
    GameResult r;
    std::size_t scriptSize = 0;
    std::size_t messageSize = 0;
    // Ends at the end of the file, or at a header without all eleven fields. The variables are
    // reused between records, which works because each full header overwrites them.
    while (std::fscanf(file, "%zu %d %d %d %d %d %lld %lg %lg %zu %zu", &index, &won, &lost, &r.movesLeft,
                       &r.goalsLeft, &r.goalsAtStart, &r.turns, &r.engineSeconds, &r.botSeconds, &scriptSize,
                       &messageSize) == 11) {
        // The line break is taken with fgetc and not by the format: white space in a scanf format
        // would also swallow any blanks or line breaks at the start of the script or messages, and
        // the byte counts would no longer fit.
        if (std::fgetc(file) != '\n' || index >= games.size()) {
            throw std::runtime_error("a simulate worker wrote malformed results");
        }
        r.won = won != 0;
        r.lost = lost != 0;
        // The script has to be read before the messages, in the order WriteResult wrote them.
        r.script = ReadBytes(file, scriptSize);
        games[index].result = r;
        games[index].messages = ReadBytes(file, messageSize);
        done[index] = true;
    }
}

// The trace line of a finished game, as the sequential run writes it.
std::string TraceLine(const std::string& name, BotKind bot, const Game& game) {
    // The strong bot goes unnamed: its line for level 12 begins "12 run 0", the casual bot's "12
    // casual run 0".
    const std::string player = bot == BotKind::Strong ? "" : std::string(" ") + BotName(bot);
    return name + player + " run " + std::to_string(game.run) + (game.result.won ? " won" : " lost") + ": --seed " +
           std::to_string(game.seed) + " --moves \"" + game.result.script + "\"\n";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Aligns to the right: "42" in width 6 gets four spaces in front. Longer text is returned whole,
// so a large figure shifts the row but loses no digits.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Starting with 100.0 makes the whole calculation floating point: 1 win in 3 runs gives 33.3 and
// not an integer 33. A row without runs gives 0 and avoids the division by zero.
double Rate(const LevelResult& r) { return r.runs == 0 ? 0.0 : 100.0 * r.wins / r.runs; }
// The dash stands for a median that doesn't exist, since without a win the list is empty.
std::string MovesLeft(const LevelResult& r) { return r.wins == 0 ? "-" : Fixed(Median(r.movesLeftOnWin), 1); }
std::string GoalsLeft(const LevelResult& r) {
    return r.goalsLeftOnLoss.empty() ? "-" : Fixed(Median(r.goalsLeftOnLoss), 1);
}
std::string NearMissShare(const LevelResult& r) {
    const auto share = r.near.Share();
    return share ? Fixed(*share, 1) : "-";
}
// The separator is passed in because the text table uses a hyphen and the Markdown one an en dash.
// Both rates are rounded to whole percents.
std::string Spread(const LevelResult& r, const char* dash) {
    if (r.runs == 0) return "-";
    const auto [low, high] = r.blocks.Spread();
    return Fixed(low, 0) + dash + Fixed(high, 0);
}
// Gives a dash if no time was measured, as when no turn was played, in place of a division by
// zero.
std::string TurnsPerSecond(long long turns, double seconds) {
    return seconds > 0.0 ? Fixed(static_cast<double>(turns) / seconds, 0) : "-";
}
// Turns seconds into milliseconds per turn: 0.5 s over 200 turns prints as 2.500.
std::string BotMs(long long turns, double seconds) {
    return turns > 0 ? Fixed(1000.0 * seconds / static_cast<double>(turns), 3) : "-";
}

void PrintText(const std::vector<LevelResult>& results, const LevelResult& total, std::ostream& out) {
    out << "level            moves  runs   win%  moves-left(win)  goals-left(loss)   turns  engine-turns/s  bot-ms/turn"
           "  win%-of-10-blocks  near-miss%\n";
    // The widths passed to Pad are those of the heading's columns, blanks included: "level" fills
    // 16 characters, "moves" the next 6. Changing a heading means changing its width here.
    auto row = [&](const LevelResult& r) {
        std::string name = r.name;
        // Names align to the left, unlike the figures. A name of 16 characters or more, such as a
        // file path, is printed in full and pushes its row to the right.
        if (name.size() < 16) name += std::string(16 - name.size(), ' ');
        out << name << Pad(r.budget > 0 ? std::to_string(r.budget) : "", 6) << Pad(std::to_string(r.runs), 6) << Pad(Fixed(Rate(r), 1), 7) << Pad(MovesLeft(r), 17)
            << Pad(GoalsLeft(r), 18) << Pad(std::to_string(r.turns), 8)
            << Pad(TurnsPerSecond(r.turns, r.engineSeconds), 16) << Pad(BotMs(r.turns, r.botSeconds), 13)
            << Pad(Spread(r, "-"), 19) << Pad(NearMissShare(r), 12);
        if (r.stuck > 0) out << "  (" << r.stuck << " stuck)";
        out << '\n';
    };
    for (const auto& r : results) row(r);
    // With a single level the total would only repeat its row.
    if (results.size() > 1) row(total);
}

// One bot's rows and their total.
struct BotTable {
    BotKind bot = BotKind::Strong;
    std::vector<LevelResult> rows;
    LevelResult total;
};

const char* BotDescription(BotKind bot) {
    if (bot == BotKind::Casual) {
        return "The casual bot plays as a person might: it judges each move by a glance (the cubes the swap\n"
               "lines up, the obstacles beside them, rows lower down, the line or area a power-up covers),\n"
               "makes the power-ups a straight line or a square makes plain, often misses L and T shapes, sees\n"
               "no cascades and nothing of what two power-ups do together, overlooks part of the board each\n"
               "turn, and picks at random among the tempting moves.";
    }
    return "The strong bot plays every legal move's preview on a copy of the board (goal obstacles hit first,\n"
           "then power-ups made, then cubes cleared near the obstacles) with a short look at the best\n"
           "follow-up.";
}

void PrintMarkdown(const std::vector<BotTable>& tables, const SimulateOptions& options, std::ostream& out) {
    // Builds the list in the form --bot takes, such as "strong,casual", so the command printed
    // below plays the same bots. It is left out for "strong" alone, the default.
    std::string bots;
    for (const BotTable& table : tables) bots += (bots.empty() ? "" : ",") + std::string(BotName(table.bot));
    out << "# Level balance\n\n"
        << "Bot results per level: " << options.runs << " games each, seed " << options.seed
        << ", starting win streak " << options.streak << ". Regenerate with\n\n"
        << "    mendrel-tool simulate --level all --runs " << options.runs << " --seed " << options.seed
        << (options.streak > 0 ? " --streak " + std::to_string(options.streak) : std::string())
        << (bots != "strong" ? " --bot " + bots : std::string()) << " --markdown > docs/balance.md\n\n"
        << "No bot ever buys extra moves. Moves is the level's move budget; moves left and goals left are\n"
        << "medians over the won and the lost games. Seed blocks is the lowest and the highest win rate of\n"
        << "ten blocks of consecutive seeds; near misses is the share of the losses that ended with at most\n"
        << "15 % of the level's goals left (at least one goal).\n";
    for (const BotTable& table : tables) {
        const std::string name = BotName(table.bot);
        out << "\n## The " << name << " bot\n\n"
            << BotDescription(table.bot) << "\n\n"
            << "| Level | Moves | Win rate | Seed blocks | Moves left (win) | Goals left (loss) | Near misses |\n"
            << "|---:|---:|---:|---:|---:|---:|---:|\n";
        for (const auto& r : table.rows) {
            // Kept in a variable because the percent sign may follow a number but not the dash.
            const std::string near = NearMissShare(r);
            out << "| " << r.name << " | " << r.budget << " | " << Fixed(Rate(r), 1) << "% | " << Spread(r, "\u2013")
                << "% | " << MovesLeft(r) << " | " << GoalsLeft(r) << " | " << near << (near == "-" ? "" : "%")
                << " |\n";
        }
        // The total is used here for the speed figures alone; the Markdown table has no row for
        // it.
        out << "\nEngine speed of this run: " << TurnsPerSecond(table.total.turns, table.total.engineSeconds)
            << " turns per second over " << table.total.turns << " turns; the " << name << " bot thought "
            << BotMs(table.total.turns, table.total.botSeconds) << " ms per turn.\n";
    }
}

using PlayGames = std::function<void(std::size_t first, std::size_t step, std::ostream& messages,
                                     const std::function<void()>& ready,
                                     const std::function<void(std::size_t)>& finished)>;

// Deals game g to worker g mod jobs. Each worker is a forked process with an engine of its own (the
// engine's state is per process); what it writes to stderr, the engine's log included, is kept per
// game and written out here in game order, as a single run would have written it.
void RunInWorkers(std::vector<Game>& games, std::size_t jobs, std::ostream& err, const PlayGames& playGames) {
    // Text still buffered in err would be copied into each child by the fork, so it goes out
    // first.
    err.flush();
    std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> files;
    std::vector<pid_t> workers;
    for (std::size_t w = 0; w < jobs; ++w) {
        // Opened before the fork so that parent and child share the same open file. It has no name
        // to pass on, and closing it removes it.
        files.emplace_back(std::tmpfile(), &std::fclose);
        if (!files.back()) throw std::runtime_error("simulate: no temporary file for a worker's results");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("simulate: could not start a worker process");
        if (pid == 0) {
            int code = 0;
            std::FILE* out = files.back().get();
            // Everything the worker writes to err, the log's route included, lands in this buffer.
            std::ostringstream messages;
            // Changes the stream in the child's copy of memory only; the parent's err goes on
            // writing where it did.
            err.rdbuf(messages.rdbuf());
            try {
                // What building the engine wrote is kept once, with the first game, as a single run has it.
                const auto ready = [&] {
                    // Worker 0 plays game 0, so its start-up text stays in the buffer and goes out
                    // with that game. The other workers drop theirs, or it would appear once per
                    // worker.
                    if (w != 0) messages.str({});
                };
                playGames(w, jobs, messages, ready, [&](std::size_t g) {
                    // The buffer holds what was written since the previous game finished. Emptying
                    // it afterwards keeps each piece of text with one game.
                    games[g].messages = messages.str();
                    messages.str({});
                    WriteResult(out, g, games[g]);
                });
            } catch (const std::exception& error) {
                // Goes to stderr directly, because err now ends in the buffer, which is lost when
                // the process exits.
                std::fprintf(stderr, "mendrel-tool: simulate worker: %s\n", error.what());
                code = 1;
            }
            // _Exit doesn't promise to flush open files, so the results have to be flushed by
            // hand. It also skips the destructors and exit handlers, which belong to the parent's
            // copy of the program.
            std::fflush(out);
            std::_Exit(code);
        }
        workers.push_back(pid);
    }
    // A stop signal sent to this process alone (a timeout, a kill) is passed on to the workers, which end
    // within a game; then no results are read.
    bool failed = false;
    bool forwarded = false;
    std::vector<pid_t> running = workers;
    while (!running.empty()) {
        if (!forwarded && Platform::ProcessSignals::StopRequested()) {
            for (const pid_t pid : running) kill(pid, SIGTERM);
            forwarded = true;
        }
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            // WNOHANG returns at once, with 0 for a worker still running, so the loop can keep
            // looking for a stop request while it waits.
            const pid_t ended = waitpid(*it, &status, WNOHANG);
            if (ended == 0) {
                ++it;
                continue;
            }
            // An error from waitpid, a death by signal and a non-zero exit code all count as
            // failure. The worker leaves the list in each case, so the loop ends.
            if (ended != *it || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
            it = running.erase(it);
        }
        if (!running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (Platform::ProcessSignals::StopRequested()) return;
    std::vector<bool> done(games.size(), false);
    for (const auto& file : files) ReadResults(file.get(), games, done);
    // An exit code of 0 is not enough: each game must also have delivered a result, or the table
    // would count a game that was not played.
    if (failed || std::find(done.begin(), done.end(), false) != done.end()) {
        throw std::runtime_error("a simulate worker failed (see its message above)");
    }
    for (const Game& game : games) err << game.messages;
}

}  // namespace

// Opens the levels, lists all the games with their seeds, plays them here or in workers, and only
// then adds them up into one table per bot. The results stay in the list of games, so the order in
// which they finish doesn't affect the tables.
void RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<LevelSource> levels;
    for (const auto& choice : options.levels) {
        try {
            levels.push_back(LevelSource::Open(choice));
        } catch (const std::runtime_error& error) {
            // Rethrown as the type the argument parser uses, so a level that can't be opened
            // counts as a bad argument and not as a failed run.
            throw std::invalid_argument(error.what());
        }
    }

    // Each bot plays the same seeds, its games after the previous bot's.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        names.push_back(options.levels[i].number ? std::to_string(*options.levels[i].number) : options.levels[i].file);
    }
    std::vector<Game> games;
    for (std::size_t b = 0; b < options.bots.size(); ++b) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            for (int run = 0; run < options.runs; ++run) {
                // The seed depends on the level's own number and not on its place in the list, so
                // a level plays the same games alone as it does among others. The bot isn't part
                // of it either, which lets the bots be compared on equal boards.
                const auto number = static_cast<std::size_t>(levels[i].SceneNumber());
                games.push_back({i, b, run, RunSeed(options.seed, number, run), {}, {}});
            }
        }
    }

    const auto playGames = [&](std::size_t first, std::size_t step, std::ostream& messages,
                               const std::function<void()>& ready, const std::function<void(std::size_t)>& finished) {
        // One session serves all the games of a process. It is built before ready is called, so
        // that its start-up messages can be told apart from those of the first game.
        LevelSession session(LevelSession::SceneKind::TurnOnly);
        ready();
        // With 8 games and 3 jobs, worker 0 plays games 0, 3 and 6, worker 1 plays 1, 4 and 7, and
        // worker 2 plays 2 and 5. Games of one level are neighbours in the list, so a slow level
        // is shared out among the workers.
        for (std::size_t g = first; g < games.size(); g += step) {
            if (Platform::ProcessSignals::StopRequested()) return;
            Game& game = games[g];
            const BotKind bot = options.bots[game.bot];
            game.result = PlayOne(session, levels[game.level], game.seed, options.streak, bot);
            if (options.trace) messages << TraceLine(names[game.level], bot, game);
            finished(g);
        }
    };

    // Between 1 and the number of games, so no worker starts without a game: 5 games with 16 jobs
    // use 5. The inner maximum keeps the result at 1 if there are no games.
    const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(std::max(options.jobs, 1)),
                                                   std::max<std::size_t>(games.size(), 1));
    if (jobs <= 1) {
        // Without workers the messages go straight to err as they arrive, so there is nothing to
        // drop or collect and both callbacks are empty.
        playGames(0, 1, err, [] {}, [](std::size_t) {});
    } else {
        RunInWorkers(games, jobs, err, playGames);
    }
    // A stopped run prints no table: its numbers would cover games that were cut short.
    if (Platform::ProcessSignals::StopRequested()) return;

    std::vector<BotTable> tables(options.bots.size());
    for (std::size_t b = 0; b < tables.size(); ++b) {
        BotTable& table = tables[b];
        table.bot = options.bots[b];
        table.rows.resize(levels.size());
        table.total.name = "all";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            table.rows[i].name = names[i];
            table.rows[i].budget = levels[i].Data().move_count;
        }
    }
    // Done in this process and in list order, so each row receives its runs in ascending order for
    // any number of jobs.
    for (const Game& game : games) Add(tables[game.bot].rows[game.level], game.result, game.run, options.runs);
    for (BotTable& table : tables) {
        LevelResult& total = table.total;
        for (const LevelResult& result : table.rows) {
            total.runs += result.runs;
            total.wins += result.wins;
            total.stuck += result.stuck;
            total.near.Add(result.near);
            total.blocks.Add(result.blocks);
            total.turns += result.turns;
            total.engineSeconds += result.engineSeconds;
            total.botSeconds += result.botSeconds;
            // The lists are joined so that the total's median covers all the games. A median of
            // the levels' medians would give a level with one win as much weight as a level with
            // hundreds.
            total.movesLeftOnWin.insert(total.movesLeftOnWin.end(), result.movesLeftOnWin.begin(),
                                        result.movesLeftOnWin.end());
            total.goalsLeftOnLoss.insert(total.goalsLeftOnLoss.end(), result.goalsLeftOnLoss.begin(),
                                         result.goalsLeftOnLoss.end());
        }
    }
    if (options.markdown) {
        PrintMarkdown(tables, options, out);
        return;
    }
    for (const BotTable& table : tables) {
        // The bot's name is printed only if there are several tables, with an empty line before
        // each one but the first, which is recognised by its address.
        if (tables.size() > 1) out << (&table == &tables.front() ? "" : "\n") << "the " << BotName(table.bot) << " bot:\n";
        PrintText(table.rows, table.total, out);
    }
}

}  // namespace Match3::Tools
