// The standard button's pictures, derived once from the packaged sheets and shared by every button
// built later. A sheet loaded anew (another resource folder) derives its picture again.
#pragma once

#include "Platform/Render/Sprite.h"

namespace Match3::UI {

class ButtonSprites {
public:
    ButtonSprites() = delete;

    // The middle band of the action sheet "Mendrel/ActionButton", nine-sliced.
    static Platform::SpriteRef Modern(const Platform::SpriteRef& sheet);
    // The plain sheet "Mendrel/Button" as one half, sliced so it stretches to either end of a button.
    static Platform::SpriteRef Half(const Platform::SpriteRef& sheet);
};

}  // namespace Match3::UI
