// Stretches its object's background sprite to exactly the main camera's view, once, when it starts.
#pragma once

#include "Platform/Scene/Component.h"

namespace Match3::VFX {

class CameraFillBackground : public Platform::Component {
protected:
    void Start() override;
};

}  // namespace Match3::VFX
