// Level progress on the current preference store.
#include "Data/SaveSystem.h"

#include <algorithm>

#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Data {

int SaveSystem::GetCurrentLevel() {
    // Clamped like every write: a value put there by hand or by another build must still name a
    // level file, or play would open a board that never comes.
    return std::clamp(Platform::PreferenceStore::Current().GetInt(KEY_LEVEL, 1), 1, MAX_LEVEL);
}

void SaveSystem::SaveCurrentLevel(int level) {
    auto& store = Platform::PreferenceStore::Current();
    store.SetInt(KEY_LEVEL, std::clamp(level, 1, MAX_LEVEL));
    store.Flush();
}

void SaveSystem::UnlockNextLevel() {
    SaveCurrentLevel(std::min(GetCurrentLevel(), MAX_LEVEL - 1) + 1);
}

}  // namespace Match3::Data
