// The saved level progress: the level the player plays next, kept in the preference store.
#pragma once

#include "Economy/Catalogue.h"

namespace Match3::Data {

class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr int MAX_LEVEL = Economy::Catalogue::LevelCap;
    static constexpr const char* KEY_LEVEL = "current_level";

    // The stored level clamped to 1..MAX_LEVEL, 1 when none is stored.
    static int GetCurrentLevel();
    // Stores `level` clamped to 1..MAX_LEVEL and writes the store to disk at once.
    static void SaveCurrentLevel(int level);
    // Moves progress one level on, never past MAX_LEVEL.
    static void UnlockNextLevel();
};

}  // namespace Match3::Data
