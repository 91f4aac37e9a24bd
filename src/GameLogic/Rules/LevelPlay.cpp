// A level played whole on the rule core: the turn player's steps, back to back.
#include "GameLogic/Rules/LevelPlay.h"

namespace Match3::GameLogic {

// Plays a level by having the turn player begin something and then stepping it until Done before
// control returns. The constructor does this for the initial settle; a move the turn player
// refuses returns false without a step. Building the board and playing it draw on one stream, so
// their order must stay fixed.
LevelPlay::LevelPlay(const Grid::LevelData& level, std::uint64_t seed, int streak, std::int64_t stepLimit,
                     LevelPlayWatcher* watcher)
    : _stream(seed), _play(Built(_model, level, _stream), _stream, level.move_count, streak, stepLimit), _watcher(watcher) {
    if (_watcher != nullptr) _watcher->Built(_model);
    _play.BeginSettle();
    Run();
}

// Runs inside the initializer of _play, so the turn player is constructed over a board already
// built.
Grid::GridModel& LevelPlay::Built(Grid::GridModel& model, const Grid::LevelData& level, Grid::LevelStream& stream) {
    model.Initialize(level, stream);
    return model;
}

void LevelPlay::Run() {
    for (;;) {
        const TurnPlay::Step step = _play.Next();
        if (_watcher != nullptr) _watcher->Stepped(step, _play);
        if (step == TurnPlay::Step::Done) return;
    }
}

bool LevelPlay::Swipe(Grid::CellPos from, Grid::CellPos to) {
    const auto kind = _play.BeginSwipe(from, to);
    if (!kind) return false;
    Run();
    // Other kinds were also run to Done, yet report false.
    return *kind == SwipeKind::Matching || *kind == SwipeKind::PowerUp;
}

bool LevelPlay::Tap(Grid::CellPos pos) {
    if (!_play.BeginTap(pos)) return false;
    Run();
    return true;
}

bool LevelPlay::Continue(int amount) {
    if (!_play.Continue(amount)) return false;
    Run();
    return true;
}

}  // namespace Match3::GameLogic
