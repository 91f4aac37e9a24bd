// The turn engine's component: takes the level, swipes and taps from the event bus and hands them to
// its parts (the turn state machine, which has the rule core's turn player carry out each turn and
// shows its steps; the blasts' effects; boosters and continues), which drive the view's animations
// and continue when they complete.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Turn/BlastShow.h"
#include "GameLogic/Turn/BoardGifts.h"
#include "GameLogic/Turn/TurnContext.h"
#include "GameLogic/Turn/TurnMachine.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Platform/Scene/Component.h"

namespace Match3::GameLogic {

class BoardController : public Platform::Component {
public:
    static constexpr float InitialSettleDelay = TurnMachine::InitialSettleDelay;

    BoardController();

    // --- Queries ---
    // A level is loaded and no turn, win or continue holds the board.
    bool IsIdle() const { return _context.model && !_turn.Processing() && !_turn.Won() && !_turn.WaitingContinue(); }
    // A move for the hint display.
    bool Suggest(Grid::CellPos& from, Grid::CellPos& to) const {
        return BoardMoves::Find(_context.model.get(), from, to);
    }

    // --- Booster placement and continues ---
    bool CanSpendNow() const { return _context.model && !_turn.Processing(); }
    // Between turns, on a cube inside the board.
    bool CanPlaceAt(Grid::CellPos pos) const { return _gifts.CanPlaceAt(pos); }
    // Places a bought booster on a cube; false (nothing changed) when CanPlaceAt is false.
    bool PlacePowerUpAt(Grid::CellPos pos, Grid::CellType type) { return _gifts.PlacePowerUpAt(pos, type); }
    // Adds bought moves and resumes the board; ignored after a win or for amounts below 1.
    void ContinueWithMoves(int amount) { _gifts.ContinueWithMoves(amount); }
    // The moves of this attempt so far, as the server replays them.
    const std::vector<PlayedMove>& PlayedMoves() const { return _context.played; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelReady(const Core::LevelReadyEvent& evt);
    void OnSwipedEvent(const Core::SwipedEvent& evt) { _turn.OnSwiped(evt); }
    void OnTappedEvent(const Core::TappedEvent& evt) { _turn.OnTapped(evt); }

    // Declared in the order they are built: each part refers to the ones before it.
    TurnContext _context;
    BlastShow _blasts;
    BoardGifts _gifts;
    TurnMachine _turn;
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::GameLogic
