// The turn engine's lifecycle and level intake; the turns themselves run in its parts.
#include "GameLogic/BoardController.h"

#include "Core/EventBus.h"
#include "GameLogic/Turn/TurnLog.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {

// Builds the turn parts around one shared context and feeds them from the event bus while enabled.
BoardController::BoardController()
    : _context(*this), _blasts(_context), _gifts(_context), _turn(_context, _blasts) {
    // _gifts is built before _turn, so it gets the turn machine only here, once both exist.
    _gifts.Connect(_turn);
}

void BoardController::Awake() { _context.SetSelf(Handle<BoardController>()); }

void BoardController::OnEnable() {
    _subscriptions.Add(Core::EventBus::Subscribe<Core::LevelReadyEvent>(this, &BoardController::OnLevelReady));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::SwipedEvent>(this, &BoardController::OnSwipedEvent));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::TappedEvent>(this, &BoardController::OnTappedEvent));
}

void BoardController::OnDisable() { _subscriptions.Reset(); }

void BoardController::OnLevelReady(const Core::LevelReadyEvent& evt) {
    _context.model = evt.Model;
    _context.view = evt.View;
    _context.stream = evt.Stream;
    // The record covers one attempt, so each new level starts it empty.
    _context.played.clear();
    Platform::Log::Info(TurnLog::Ready);
    // Runs last, so the turn machine starts with the new model, view and stream already in the
    // context.
    _turn.Begin(evt.Data.move_count);
}

}  // namespace Match3::GameLogic
