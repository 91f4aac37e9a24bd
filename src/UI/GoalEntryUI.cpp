// Goal entry display.
#include "UI/GoalEntryUI.h"

#include <string>

#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::UI {
namespace {

// Fills one goal's display and swaps its count for a checkmark. Setup shows the count and hides
// the mark, and UpdateCount rewrites the number until none is left, then hides it and pops the
// mark in. The parts are held weakly, and a missing one is skipped.
template <class C>
void Show(const std::weak_ptr<C>& part, bool shown) {
    if (auto p = part.lock()) p->Object().SetActive(shown);
}

}  // namespace

const char* GoalEntryUI::Name(Grid::CellType type) {
    switch (type) {
        case Grid::CellType::Box: return "KUTU";
        case Grid::CellType::Stone: return "KAYA";
        case Grid::CellType::Ice1:
        case Grid::CellType::Ice2: return "BUZ";
        default: return "VAZO";
    }
}

void GoalEntryUI::Setup(Platform::SpriteRef iconSprite, const std::string& name, int count) {
    if (auto icon = _icon.lock()) icon->SetSprite(std::move(iconSprite));
    if (auto text = _nameText.lock()) text->SetText(name);
    if (auto text = _countText.lock()) text->SetText(std::to_string(count));
    Show(_countText, true);
    Show(_checkmark, false);
}

void GoalEntryUI::UpdateCount(int count) {
    if (count > 0) {
        if (auto text = _countText.lock()) text->SetText(std::to_string(count));
        return;
    }
    Show(_countText, false);
    const auto check = _checkmark.lock();
    if (!check) return;
    check->Object().SetActive(true);
    // Ends a pop still running from an earlier call, so two tweens don't drive the same scale. The
    // kill has to precede the new tween, which targets the same object.
    GetEngine().Tweens().Kill(static_cast<const void*>(&check->Object()));
    check->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    GetEngine().Tweens().Scale(check->Object().weak_from_this(), 1.0f, CheckPopSeconds)->SetEase(Platform::Ease::OutBack);
}

}  // namespace Match3::UI
