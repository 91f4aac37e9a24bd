// The purchase buttons' inactive state and look.
#include "UI/PurchaseButton.h"

#include "Data/AccountState.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "UI/Kit/MenuKit.h"

namespace Match3::UI {

bool PurchaseButton::Inactive() { return Data::AccountState::Busy() || Data::AccountState::AwaitingRetry(); }

void PurchaseButton::Mark(const std::shared_ptr<Platform::Button>& button) {
    if (button && !button->Object().GetComponent<PurchaseButton>()) button->Object().AddComponent<PurchaseButton>();
}

bool PurchaseButton::Refuses(const Platform::GameObject& node) {
    return node.GetComponent<PurchaseButton>() != nullptr && Inactive();
}

void PurchaseButton::Update() {
    // Only the alpha is this component's: the colour may carry another state (an armed booster's tint).
    const float alpha = Inactive() ? InactiveAlpha : 1.0f;
    if (const auto image = Object().GetComponent<Platform::Image>()) {
        Platform::Color colour = image->GetColor();
        // A transparent touch target (the capped picture lies on children) stays transparent.
        if (colour.a > 0.0f && colour.a != alpha) {
            colour.a = alpha;
            image->SetColor(colour);
        }
    }
    if (const auto button = Object().GetComponent<Platform::Button>()) {
        if (const auto label = MenuKit::ButtonLabel(*button)) {
            Platform::TextStyle style = label->Style();
            if (style.color.a != alpha) {
                style.color.a = alpha;
                label->SetStyle(style);
            }
        }
    }
}

}  // namespace Match3::UI
