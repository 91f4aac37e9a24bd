// A play button laid out in a scene: a tap starts a level attempt when the ledger admits one and loads
// the level scene; without a life (or while an account request runs) the store opens with a note.
#pragma once

#include <memory>

#include "Platform/Scene/Component.h"
#include "Platform/UI/Button.h"

namespace Match3::UI {

class MainMenuController : public Platform::Component {
public:
    static constexpr const char* NoLivesText =
        "Can kalmadi. Yenilenmesini bekleyebilir veya deneme elmasi kullanabilirsin.";

    // Scene configuration: the play button laid out in the scene.
    void SetPlayButton(std::weak_ptr<Platform::Button> button) { _playButton = std::move(button); }

    // Loads the level scene when MendrelEconomy::Begin admits an attempt; otherwise opens the shop.
    void OnPlayClicked();

protected:
    void Awake() override;
    void Start() override;

private:
    std::weak_ptr<Platform::Button> _playButton;
};

}  // namespace Match3::UI
