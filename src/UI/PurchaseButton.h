// A button that sends a purchase or a reward claim. While an account request is in flight, or an
// action whose reply was lost waits for its retry, it does nothing and shows dimmed, so one tap stays
// one id and one charge.
#pragma once

#include <memory>

#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class Button;
class GameObject;
}  // namespace Match3::Platform

namespace Match3::UI {

class PurchaseButton : public Platform::Component {
public:
    // The alpha of the picture and the label while the button is inactive.
    static constexpr float InactiveAlpha = 0.45f;

    // A purchase would now risk a second charge.
    static bool Inactive();
    // Makes a button built by MenuKit::Button a purchase button.
    static void Mark(const std::shared_ptr<Platform::Button>& button);
    // The click of a button on `node` must be ignored.
    static bool Refuses(const Platform::GameObject& node);

protected:
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace Match3::UI
