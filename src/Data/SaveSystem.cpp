// Level progress on the current preference store.
#include "Data/SaveSystem.h"

#include <algorithm>

#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Data {

int SaveSystem::GetCurrentLevel() { return Platform::PreferenceStore::Current().GetInt(KEY_LEVEL, 1); }

void SaveSystem::SaveCurrentLevel(int level) {
    auto& store = Platform::PreferenceStore::Current();
    store.SetInt(KEY_LEVEL, std::clamp(level, 1, MAX_LEVEL));
    store.Flush();
}

void SaveSystem::UnlockNextLevel() {
    // Clamped before adding one: a stored value is not trusted to be in range, and INT_MAX + 1 overflows.
    SaveCurrentLevel(std::min(GetCurrentLevel(), MAX_LEVEL - 1) + 1);
}

}  // namespace Match3::Data
