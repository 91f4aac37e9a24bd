// Shows and announces what the rules did: each change becomes its view call, its bus event and its
// log line, in the order the rules made them.
#pragma once

#include <span>

#include "Core/BoardView.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "Platform/Math/Vector.h"

namespace Match3::GameLogic {

class BoardPresenter {
public:
    // Popped: the tile goes, TilePoppedEvent. Merged: the tile flies to its power-up, TilePoppedEvent.
    // PowerUpMade: the tile shows it and pops in, PowerUpCreatedEvent. ObstacleCleared: the tile goes,
    // TileClearedEvent, a log line. ObstacleStepped and Restyled: the tile shows the new stage.
    static void Show(std::span<const BoardChange> changes, Core::IGridView& view);
    // The event and log line of one change without a view; `cellCentre` is the world point of the
    // change's cell, which only a made power-up's event carries.
    static void Announce(const BoardChange& change, Platform::Vec3 cellCentre);
};

}  // namespace Match3::GameLogic
