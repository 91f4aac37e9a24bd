// Level start reset.
#include "Core/GameBootstrapper.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::Core {

// Configures tweens without recycling and in safe mode, then empties the process-wide tables so
// that nothing registered for an earlier level reaches the new one.
void GameBootstrapper::Awake() {
    GetEngine().Tweens().Configure(Platform::TweenSettings{.recycle = false, .safeMode = true});
    ServiceLocator::Clear();
    EventBus::Clear();
}

}  // namespace Match3::Core
