// The turn engine: turns swipes and taps into turns and drives each turn (swap, match, clear, fall,
// refill, cascade, goal check, end of turn) by starting view animations and continuing when they
// complete. Also fires power-ups with their chain reactions, runs the light-ball combinations, places
// boosters and starter gifts, and resumes a lost level with bought moves.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Core/BoardView.h"
#include "Core/Events.h"
#include "GameLogic/BoardControllerCellSet.h"
#include "GameLogic/BoardMoves.h"
#include "GameLogic/Commands/SwapCommand.h"
#include "GameLogic/FallMove.h"
#include "GameLogic/GravitySystem.h"
#include "GameLogic/MatchFinder.h"
#include "GameLogic/ObstacleSystem.h"
#include "GameLogic/SwapValidator.h"
#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Platform/Scene/Component.h"
#include "Platform/System/Random.h"

namespace Match3::GameLogic {

class BoardController : public Platform::Component {
public:
    // Names the rescue stream when seeds are derived from the process seed.
    static constexpr std::uint64_t RescueStreamSalt = 0x72657363756521ull;
    // Real seconds between level ready and the initial settle (and between retries while the account
    // client is busy).
    static constexpr float InitialSettleDelay = 0.1f;

    // --- Queries ---
    // A level is loaded and no turn, win or continue holds the board.
    bool IsIdle() const { return _model && !_isProcessing && !_won && !_waitingContinue; }
    // A move for the hint display.
    bool Suggest(Grid::CellPos& from, Grid::CellPos& to) const { return BoardMoves::Find(_model.get(), from, to); }

    // --- Booster placement, starter gifts and continues ---
    bool CanSpendNow() const { return _model && !_isProcessing; }
    // Between turns, on a cube inside the board.
    bool CanPlaceAt(Grid::CellPos pos) const;
    // Places a bought booster on a cube; false (nothing changed) when CanPlaceAt is false.
    bool PlacePowerUpAt(Grid::CellPos pos, Grid::CellType type);
    // Puts a starter power-up on the first cube from the bottom-left; false when there is none.
    bool PlaceStartingPowerUp(Grid::CellType type);
    // Adds bought moves and resumes the board; ignored after a win or for amounts below 1.
    void ContinueWithMoves(int amount);

    // The beams of a swapped pair, each at scale 0.4; positions off the board stay in the list.
    static std::vector<Core::RocketFiredEvent> BuildRocketEvents(const Grid::Cell& cellFrom, const Grid::Cell& cellTo,
                                                                 Grid::CellPos from, Grid::CellPos to);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What runs when an awaited tween completes. A turn only ever waits on one thing at a time, so the
    // working values of the step live in the fields below rather than in the callbacks.
    enum class Next : std::uint8_t {
        MatchAfterSwap,       // accepted cube swap shown: RunMatchCycle(a, b, true, swap)
        EndTurn,              // swap taken back, or a refused swap bumped: EndProcessing
        LandThenSpawn,        // falls shown: landing bounces, then SpawnAndContinue
        Cascade,              // refill shown: RunMatchCycle(a, b, false, none)
        Gravity,              // beams and rings played: RunGravity
        PowerUpBlast,         // power-up swap shown: clear the blast, effects, gravity
        LightBallCombo,       // light-ball swap shown: the partner's sequence
        LightBallPop,         // highlights played: clear the targets
        LightBallTransformed, // highlights (and transformations) played: fire the transformed cubes
    };

    // The blast of a power-up swap, computed before the swap animation plays.
    struct PowerUpSwap {
        Grid::CellPos from;
        Grid::CellPos to;
        bool fromIsLB = false;
        bool toIsLB = false;
        std::optional<OrderedCellSet> toClear;
        std::vector<Core::RocketFiredEvent> rocketEvents;
        std::optional<Grid::CellPos> tntExclude;
    };

    // A light-ball sequence in progress.
    struct LightBallRun {
        Grid::CellPos lbPos;
        Grid::CellPos partnerPos;
        Grid::CellType partner = Grid::CellType::Empty;
        std::vector<Grid::CellPos> targets;
        std::vector<Core::RocketFiredEvent> rocketEvents;
    };

    // --- Turn pipeline ---
    void OnLevelReady(const Core::LevelReadyEvent& evt);
    void RunInitialMatchCycle();
    void OnSwipedEvent(const Core::SwipedEvent& evt);
    void OnTappedEvent(const Core::TappedEvent& evt);
    void HandleSwipe(Grid::CellPos from, Grid::CellPos to);
    void RefuseSwap(Grid::CellPos from, Grid::CellPos to);
    void RunMatchCycle(Grid::CellPos swapFrom, Grid::CellPos swapTo, bool isFirstSwap, Commands::SwapCommand* cmd);
    void ClearCells(std::span<const Grid::CellPos> cells);
    // The continuation of every gravity step is the cascade check at (cascadeFrom, cascadeTo).
    void RunGravity(Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);
    void LandFallenTiles();
    void SpawnAndContinue(Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);
    void CheckGoal();
    void EndProcessing();
    void GrantStarterGifts();

    // --- Power-ups ---
    void ActivatePowerUp(Grid::CellPos from, Grid::CellPos to, Grid::CellRef cellFrom, Grid::CellRef cellTo);
    void FinishPowerUpSwap();
    void ActivateSinglePowerUp(Grid::CellPos pos, Grid::CellRef cell);
    OrderedCellSet ExpandChain(const OrderedCellSet& seeds, const OrderedCellSet& skipPowerUps,
                               std::vector<Core::RocketFiredEvent>& chainRockets);
    std::vector<Grid::CellPos> CollectTNTs(std::span<const Grid::CellPos> cells,
                                           std::optional<Grid::CellPos> exclude) const;
    void RunVFXThenGravity(const std::vector<Core::RocketFiredEvent>& rocketEvents,
                           const std::vector<Grid::CellPos>& tntPositions, Grid::CellPos cascadeFrom,
                           Grid::CellPos cascadeTo);
    void PublishActivated(Grid::CellType type, Grid::CellPos pos);
    void ConsumeMove();

    // --- Light-ball combinations ---
    void HandleLightBallCombo(Grid::CellPos from, Grid::CellPos to, const Grid::CellRef& cellFrom,
                              const Grid::CellRef& cellTo);
    void ContinueLightBallCombo();
    void RunLightBallPop(Grid::CellPos lbPos, Grid::CellPos partnerPos, std::vector<Grid::CellPos> targets);
    void RunLightBallRocket();
    void RunLightBallTNT();
    void RunLightBallTransform(bool rockets);
    void TransformTarget(Grid::CellPos p, bool rocket);
    void LightBallPopBlast();
    void LightBallTransformedBlast();
    void FinishLightBallInstantly();
    // The cubes of either colour, rows from 0 and columns from 0, without the excluded positions.
    std::vector<Grid::CellPos> CubesOfColours(int colour, int second, Grid::CellPos skipA, Grid::CellPos skipB) const;

    // --- Continuations ---
    void Await(Core::ViewTween tween, Next next, Grid::CellPos a = {}, Grid::CellPos b = {});
    void Resume(Next next, Grid::CellPos a, Grid::CellPos b);

    // Fields, in the order the turn engine's state is described.
    std::shared_ptr<Grid::GridModel> _model;
    std::shared_ptr<Core::IGridView> _view;
    std::optional<MatchFinder> _matchFinder;
    std::optional<SwapValidator> _validator;
    std::optional<GravitySystem> _gravity;
    std::optional<ObstacleSystem> _obstacleSystem;
    std::optional<Platform::Random> _rng;
    bool _isProcessing = false;
    bool _won = false;
    bool _waitingContinue = false;
    bool _starterGiftsGranted = false;
    std::deque<Core::SwipedEvent> _inputQueue;

    // Working values of the step in progress (reused, so a turn allocates little).
    std::weak_ptr<BoardController> _self;
    std::optional<Commands::SwapCommand> _swap;
    std::vector<FallMove> _falls;
    std::vector<Grid::CellPos> _clearedCubes;
    std::vector<int> _spawnColumns;
    std::vector<Grid::CellPos> _spawned;
    PowerUpSwap _powerUpSwap;
    LightBallRun _lightBall;
};

}  // namespace Match3::GameLogic
