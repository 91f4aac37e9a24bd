// First component of the level scene: resets the tween service and empties the service registry and
// the event bus before any other component of the scene subscribes.
#pragma once

#include "Platform/Scene/Component.h"

namespace Match3::Core {

class GameBootstrapper : public Platform::Component {
protected:
    void Awake() override;
};

}  // namespace Match3::Core
