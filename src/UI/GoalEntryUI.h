// One goal of the level interface: its icon with the count left and the goal's name, the count replaced
// by a popping checkmark once the goal is done.
#pragma once

#include <memory>
#include <string>

#include "Grid/CellType.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Image.h"

namespace Match3::UI {

class GoalEntryUI : public Platform::Component {
public:
    static constexpr float CheckPopSeconds = 0.2f;

    // The goal's name: "KUTU", "KAYA", "BUZ" for either ice, "VAZO" for everything else.
    static const char* Name(Grid::CellType type);

    // Scene configuration (the name label is optional).
    void SetParts(std::weak_ptr<Platform::Image> icon, std::weak_ptr<Platform::TextLabel> countText,
                  std::weak_ptr<Platform::Image> checkmark, std::weak_ptr<Platform::TextLabel> nameText = {}) {
        _icon = std::move(icon);
        _countText = std::move(countText);
        _checkmark = std::move(checkmark);
        _nameText = std::move(nameText);
    }

    // Shows `iconSprite` with `count` and `name`, the checkmark hidden.
    void Setup(Platform::SpriteRef iconSprite, const std::string& name, int count);
    // The count left; at 0 or below the checkmark pops in (again from scale 0 on every such call).
    void UpdateCount(int count);

    std::shared_ptr<Platform::Image> Icon() const { return _icon.lock(); }
    std::shared_ptr<Platform::TextLabel> CountText() const { return _countText.lock(); }
    std::shared_ptr<Platform::Image> Checkmark() const { return _checkmark.lock(); }
    std::shared_ptr<Platform::TextLabel> NameText() const { return _nameText.lock(); }

private:
    std::weak_ptr<Platform::Image> _icon;
    std::weak_ptr<Platform::TextLabel> _countText;
    std::weak_ptr<Platform::Image> _checkmark;
    std::weak_ptr<Platform::TextLabel> _nameText;
};

}  // namespace Match3::UI
