// replay: plays a written move list through the level scene and prints every bus event, then the
// final board.
#include <ostream>
#include <stdexcept>
#include <vector>

#include "Grid/GridModel.h"
#include "Tools/Commands.h"
#include "Tools/EventJson.h"
#include "Tools/EventRecorder.h"
#include "Tools/GridDump.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"
#include "Tools/MoveScript.h"

namespace Match3::Tools {
namespace {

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

}  // namespace

void RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const auto moves = ParseMoves(options.moves);
    // The lambda lets the level be const although opening it needs a try block.
    const auto level = [&] {
        try {
            return LevelSource::Open(options.level);
        } catch (const std::runtime_error& error) {
            // A level that cannot be read is bad input, like a bad option.
            throw std::invalid_argument(error.what());
        }
    }();
    CheckOnBoard(moves, level.Data());

    // Declared before the session, so it is destroyed after it; Begin is given its address.
    EventRecorder recorder;
    LevelSession session(LevelSession::SceneKind::Game);
    session.Begin(level, options.seed, options.streak, &recorder);
    // Events from setting up the level are printed before those of the first move.
    Flush(recorder, out);

    for (const auto& move : moves) {
        const bool timed = move.atFrame.has_value();
        // A move asked for at frame 100 when input has reached frame 130 is reported as late; one
        // at exactly 130 is not.
        if (timed && *move.atFrame < session.InputFrame()) {
            err << "mendrel-tool: " << move.Name() << " is given at frame " << session.InputFrame()
                << ", the earlier moves ran past frame " << *move.atFrame << "\n";
        }
        // Continue is left out because a lost level is just where it belongs.
        if (!timed && move.kind != ScriptedMove::Kind::Continue && (session.Won() || session.Lost())) {
            err << "mendrel-tool: " << move.Name() << " comes after the level was " << (session.Won() ? "won" : "lost")
                << "; the board ignores it\n";
        }
        switch (move.kind) {
            case ScriptedMove::Kind::Swap:
                if (timed) {
                    session.SwipeAt(*move.atFrame, move.from, move.to);
                } else {
                    session.Swipe(move.from, move.to);
                }
                break;
            case ScriptedMove::Kind::Tap:
                if (timed) {
                    session.TapAt(*move.atFrame, move.from);
                } else {
                    session.Tap(move.from);
                }
                break;
            case ScriptedMove::Kind::Place:
                // Place returns the reason for a refusal, and an empty string when the booster was
                // placed.
                if (const std::string refused = session.Place(move.booster, move.from, move.atFrame); !refused.empty()) {
                    err << "mendrel-tool: " << move.Name() << " was not placed: " << refused << "\n";
                }
                break;
            case ScriptedMove::Kind::Continue:
                if (!session.Lost()) {
                    err << "mendrel-tool: " << move.Name() << " comes while the level is not lost; the moves are added\n";
                }
                session.Continue(move.amount, move.atFrame);
                break;
        }
        Flush(recorder, out);
    }
    // Timed input may leave a turn running: it plays to its end.
    session.Settle();
    // The last events must be out before the final object, which closes the output.
    Flush(recorder, out);

    Json grid = Json::array();
    for (const auto& row : DumpRows(session.Model())) grid.push_back(row);
    Json final = Json::object();
    final["grid"] = std::move(grid);
    final["MovesRemaining"] = session.MovesRemaining();
    final["Remaining"] = GoalsJson(session.GoalsRemaining());
    final["won"] = session.Won();
    final["lost"] = session.Lost();
    // The wrapping "final" key lets a reader tell this line from the event lines.
    out << Platform::JsonMapper::Dump(Json{{"final", std::move(final)}}) << '\n';
    recorder.Detach();
}

}  // namespace Match3::Tools
