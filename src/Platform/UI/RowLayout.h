// Spreads the shown children of an element evenly along its width, each centred in its share, once a
// frame. Children added or removed during a frame take their places on the next.
#pragma once

#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class RowLayout : public Component {
public:
    // Lays the children out now.
    void Arrange();

protected:
    void Update() override { Arrange(); }
};

}  // namespace Match3::Platform
