// The main scene's play button: a tap starts a level attempt when the ledger admits one and loads the
// level scene.
#pragma once

#include <memory>

#include "Platform/Scene/Component.h"
#include "Platform/UI/Button.h"

namespace Match3::UI {

class MainMenuController : public Platform::Component {
public:
    // Scene configuration: the play button laid out in the scene.
    void SetPlayButton(std::weak_ptr<Platform::Button> button) { _playButton = std::move(button); }

    // Loads the level scene when MendrelEconomy::Begin admits an attempt; otherwise nothing changes.
    void OnPlayClicked();

protected:
    void Awake() override;
    void Start() override;

private:
    std::weak_ptr<Platform::Button> _playButton;
};

}  // namespace Match3::UI
