// Plays levels headless, in one of two ways. Game: one headless engine plays through the level
// scene: seeds every random stream, gives the run a private in-memory preference store (with the
// starting win streak), loads the scene with the chosen level, and feeds it swipes and taps as the
// swipe handler would, one at a time, each once the turn engine is idle again; fixed steps of 1/60 s,
// nothing drawn. TurnOnly: the rule core's whole-turn player (the one the server replays wins with),
// with no engine, view or animation at all.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/MoveList.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Platform/Time/Time.h"

namespace Match3::Platform {
class Engine;
}
namespace Match3::GameLogic {
class BoardController;
}

namespace Match3::Tools {

class LevelSource;

class LevelSession {
public:
    enum class SceneKind {
        Game,      // the game's own level scene with the animated board, as the player gets it
        TurnOnly,  // the headless whole-turn player: each move runs to the end of its turn at once
    };

    static constexpr float FixedStep = Platform::FixedStep;
    // A turn that has not ended after this many frames is reported as stuck.
    static constexpr int MaxFramesPerTurn = 100000;

    explicit LevelSession(SceneKind kind);
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;
    ~LevelSession();

    // Loads the level and steps until its initial settle is over. Throws std::runtime_error when the
    // scene does not bring the level up.
    void Begin(const LevelSource& level, std::uint64_t seed, int streak);

    // Publishes the input and steps until the board is idle, won or lost.
    void Swipe(Grid::CellPos from, Grid::CellPos to);
    void Tap(Grid::CellPos cell);

    // Steps until `frame` frames have run since the initial settle ended (none when past it), then
    // publishes the input without waiting: during a turn a swipe waits in the turn engine's one-slot
    // queue and a tap is dropped, as a player's would be. TurnOnly has no frames: the move is played.
    void SwipeAt(int frame, Grid::CellPos from, Grid::CellPos to);
    void TapAt(int frame, Grid::CellPos cell);
    // Buys `type` in the level's store and taps `cell` for it, as a player places a booster. Returns
    // the store's refusal (its guidance text) when it was not placed, else an empty text.
    std::string Place(Grid::CellType type, Grid::CellPos cell);
    // Five (or `amount`) more moves for a lost level, as the failure dialog sells them.
    void Continue(int amount);
    // Steps until the board is idle, won or lost (after timed input).
    void Settle() { StepUntilSettled("the turn"); }
    // Frames run since the initial settle ended.
    std::int64_t InputFrame() const { return _frames - _readyFrame; }
    // Trial diamonds the run starts with, for bought boosters.
    static constexpr int Diamonds = 10000;

    bool Won() const { return _won; }
    bool Lost() const { return _lost; }
    bool Idle() const;
    const Grid::GridModel& Model() const;
    std::int32_t MovesRemaining() const;
    Core::GoalMap GoalsRemaining() const;
    // Engine frames stepped since the session was made.
    std::int64_t Frames() const { return _frames; }
    // The moves the turn engine carried out since Begin, as a win sends them to the server.
    std::string PlayedMoves() const;

private:
    void OnWon(const Core::GameWonEvent&) { _won = true; }
    void OnLost(const Core::GameLostEvent&) { _lost = true; }
    void OnSceneLoaded();
    void StepUntilSettled(const std::string& what);
    void StepToFrame(int frame);

    SceneKind _kind;
    std::unique_ptr<Platform::Engine> _engine;
    int _pendingNumber = 0;
    std::weak_ptr<GameLogic::BoardController> _controller;
    // The same controller, read only while the handle above has not expired.
    const GameLogic::BoardController* _idleSource = nullptr;
    std::shared_ptr<Grid::GridModel> _model;
    bool _won = false;
    bool _lost = false;
    std::int64_t _frames = 0;
    std::int64_t _readyFrame = 0;
    // TurnOnly: the attempt and the moves it took.
    std::optional<GameLogic::LevelPlay> _play;
    std::vector<GameLogic::PlayedMove> _played;
    void Record(bool took, const GameLogic::PlayedMove& move);
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::Tools
