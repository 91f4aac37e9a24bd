// replay: plays a written move list on the headless turn player and prints every bus event the turns
// give, then the final board.
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "Grid/GridModel.h"
#include "Platform/Engine/Engine.h"
#include "Platform/System/ProcessSignals.h"
#include "Scenes/LevelSceneBoard.h"
#include "Tools/BotMoves.h"
#include "Tools/Commands.h"
#include "Tools/EventJson.h"
#include "Tools/EventRecorder.h"
#include "Tools/GridDump.h"
#include "Tools/LevelSource.h"
#include "Tools/MoveScript.h"
#include "Tools/ReplayAnnouncer.h"

namespace Match3::Tools {
namespace {

using GameLogic::PlayedMove;

// Replays a list of moves on one level and prints the resulting events, one per line, with the
// final state as the last line. RunReplay parses the moves, opens the level and checks the start
// cells before anything is played or printed. It then hands the moves to the session one at a time
// and calls Flush after each, so the output keeps the order of play and is already written if a
// later move throws. Questionable moves only cause a warning on err and are still passed on.
void Flush(EventRecorder& recorder, std::ostream& out) {
    for (const auto& line : recorder.TakeLines()) out << line << '\n';
    out.flush();
}

// Input the swipe handler could never produce: a swipe or tap that does not start on a board cell.
// Checked for every move before the first is played.
void CheckOnBoard(const std::vector<ScriptedMove>& moves, const Grid::LevelData& data) {
    for (const auto& move : moves) {
        // A Continue adds moves and has no start cell to check.
        if (move.kind == ScriptedMove::Kind::Continue) continue;
        const Grid::CellPos p = move.from;
        // Valid cells run from 0 to size - 1: on a board 9 wide, x = 8 passes and x = 9 is
        // refused. Only the start is tested, not the cell a swap goes to.
        if (p.x < 0 || p.y < 0 || p.x >= data.grid_width || p.y >= data.grid_height) {
            throw std::invalid_argument(move.Name() + " starts at " + p.ToString() + ", outside the " +
                                        std::to_string(data.grid_width) + "×" + std::to_string(data.grid_height) +
                                        " board");
        }
    }
}

// The board the headless window of the game would show: its cells' world points.
Grid::BoardLayout HeadlessLayout(const Grid::LevelData& data) {
    const Platform::EngineOptions window;
    return Scenes::LevelBoardLayout({static_cast<float>(window.width), static_cast<float>(window.height)},
                                    data.grid_height, data.grid_width);
}

// One attempt with its moves as a player gives them. Without a frame a move waits for the board to be
// idle. A move marked "@FRAME" comes while the turn of the move before it still runs (the frame only
// orders the marked moves): a swipe then waits in the turn engine's one-slot queue, a later one
// replacing it, and is played once that turn is over; a tap is dropped; a booster is refused.
class ReplayRun {
public:
    ReplayRun(const Grid::LevelData& level, std::uint64_t seed, int streak, std::ostream& err)
        : _announcer(level, HeadlessLayout(level)), _err(err) {
        _play.emplace(level, seed, streak, GameLogic::LevelReplay::MaxSteps, &_announcer);
        CheckSteps();
    }

    void Give(const ScriptedMove& move) {
        const bool duringTurn = move.atFrame.has_value() && _turnRunning;
        if (!move.atFrame) PlayQueued();
        if (!duringTurn && move.kind != ScriptedMove::Kind::Continue && (Won() || Lost())) {
            _err << "mendrel-tool: " << move.Name() << " comes after the level was " << (Won() ? "won" : "lost")
                 << "; the board ignores it\n";
        }
        switch (move.kind) {
            case ScriptedMove::Kind::Swap:
                _announcer.Swiped(move.from, move.to);
                if (duringTurn) {
                    _queued = move;
                    return;
                }
                Swipe(move.from, move.to);
                break;
            case ScriptedMove::Kind::Tap:
                _announcer.Tapped(move.from);
                if (duringTurn) return;
                _announcer.Begins(PlayedMove::Tap(move.from));
                _turnRunning = _play->Tap(move.from);
                break;
            case ScriptedMove::Kind::Place:
                // The store's tap on the booster's cell; the booster counts as bought.
                _announcer.Tapped(move.from);
                if (const char* refused = Place(move, duringTurn)) {
                    _err << "mendrel-tool: " << move.Name() << " was not placed: " << refused << "\n";
                }
                break;
            case ScriptedMove::Kind::Continue:
                if (!Lost()) {
                    _err << "mendrel-tool: " << move.Name() << " comes while the level is not lost; the moves are added\n";
                }
                if (!Won()) _announcer.MovesBought(move.amount);
                _play->Continue(move.amount);
                break;
        }
    }

    // The end of the list: a swipe still waiting is played.
    void Finish() {
        PlayQueued();
        CheckSteps();
    }

    // A replay runs under the server's step cap: past it the board is left mid-turn, so the run fails.
    void CheckSteps() const {
        if (!_play->Exhausted()) return;
        throw std::runtime_error("the replay passed " + std::to_string(GameLogic::LevelReplay::MaxSteps) +
                                 " match checks and falls, where the server stops replaying; its last turn did not end");
    }

    const GameLogic::LevelPlay& Play() const { return *_play; }
    const Core::GoalMap& GoalsRemaining() const { return _announcer.GoalsRemaining(); }
    bool Won() const { return _play->Won(); }
    bool Lost() const { return _play->Lost(); }

private:
    void Swipe(Grid::CellPos from, Grid::CellPos to) {
        _announcer.Begins(PlayedMove::Swap(from, to));
        _turnRunning = _play->Swipe(from, to);
    }

    void PlayQueued() {
        _turnRunning = false;
        if (!_queued) return;
        const ScriptedMove queued = *std::exchange(_queued, std::nullopt);
        Swipe(queued.from, queued.to);
        _turnRunning = false;
    }

    // Null when placed, else why not.
    const char* Place(const ScriptedMove& move, bool duringTurn) {
        if (duringTurn) return "a turn is running";
        if (Won() || Lost()) return "the level is over";
        if (!_play->Place(move.booster, move.from)) return "only a cube takes a booster";
        _announcer.Placed(move.booster, move.from, _play->Turn());
        return nullptr;
    }

    ReplayAnnouncer _announcer;
    std::ostream& _err;
    std::optional<GameLogic::LevelPlay> _play;
    // The last move began a turn, which the marked moves after it come during.
    bool _turnRunning = false;
    std::optional<ScriptedMove> _queued;
};

}  // namespace

void RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const auto moves = ParseMoves(options.moves);
    const auto level = [&] {
        try {
            return LevelSource::Open(options.level);
        } catch (const std::runtime_error& error) {
            // A level that cannot be read is bad input, like a bad option.
            throw std::invalid_argument(error.what());
        }
    }();
    CheckOnBoard(moves, level.Data());

    EventRecorder recorder;
    recorder.Attach();
    ReplayRun run(level.Data(), options.seed, options.streak, err);
    Flush(recorder, out);
    for (const auto& move : moves) {
        if (Platform::ProcessSignals::StopRequested()) return;
        run.Give(move);
        Flush(recorder, out);
        run.CheckSteps();
    }
    run.Finish();
    Flush(recorder, out);

    const GameLogic::LevelPlay& play = run.Play();
    if (!play.Won() && !play.Lost() && LegalMoves(play.Model()).empty()) {
        err << "mendrel-tool: the game is stuck: no swap or tap on this board can make a match, and no move is "
               "ever used up\n";
    }

    Json grid = Json::array();
    for (const auto& row : DumpRows(play.Model())) grid.push_back(row);
    Json final = Json::object();
    final["grid"] = std::move(grid);
    final["MovesRemaining"] = play.MovesRemaining();
    final["Remaining"] = GoalsJson(run.GoalsRemaining());
    final["won"] = play.Won();
    final["lost"] = play.Lost();
    out << Platform::JsonMapper::Dump(Json{{"final", std::move(final)}}) << '\n';
    recorder.Detach();
}

}  // namespace Match3::Tools
