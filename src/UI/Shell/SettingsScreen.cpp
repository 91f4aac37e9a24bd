// The settings screen and its actions.
#include "UI/Shell/SettingsScreen.h"

#include <array>
#include <string>
#include <tuple>

#include "Data/MendrelSettings.h"
#include "Data/ReleaseClient.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/System/Version.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "UI/Kit/Column.h"
#include "UI/Kit/MenuKit.h"

namespace Match3::UI {

namespace {

// The rows top to bottom in reference units tall: the three frame rates, the update check, the way
// back and the sound switch. They fill the band between RowsTop and RowsBottom (fractions of the
// panel's height) with even gaps.
constexpr std::array<float, 6> RowHeights{140.0f, 140.0f, 140.0f, 90.0f, 140.0f, 105.0f};
constexpr float RowsTop = 0.57f;
constexpr float RowsBottom = 0.095f;

}  // namespace

void SettingsScreen::Show() {
    const auto release = Data::ReleaseClient::Current();
    const auto rows = ColumnCentres(RowHeights, RowsTop, RowsBottom, GameShell::DialogSize.y);
    GameShell::DialogRows layout;
    layout.backY = rows[4];
    layout.bodyWidth = GameShell::DialogSize.x - 2.0f * GameShell::InnerMargin;
    const auto panel =
        Frame().Open("AYARLAR", "Akicilik hedefi: " + std::to_string(Data::MendrelSettings::Fps()) + " FPS\n" +
                                    (release ? release->Status() : std::string(Platform::VersionText())),
                     layout);
    // The chosen frame rate is framed in gold.
    rateButtons.clear();
    for (const auto& [rate, label, y] : {std::tuple{60, "60 FPS  \xC2\xB7  DENGELI", rows[0]},
                                         std::tuple{90, "90 FPS  \xC2\xB7  AKICI", rows[1]},
                                         std::tuple{120, "120 FPS  \xC2\xB7  YUKSEK", rows[2]}}) {
        auto button = GameShell::Btn(panel, label, y, Guard([this, fps = rate] { Rate(fps); }));
        MenuKit::Mark(*button, Data::MendrelSettings::Fps() == rate);
        rateButtons.push_back({rate, button});
    }
    GameShell::Btn(panel, "GUNCELLE / SURUMU KONTROL ET", rows[3], Guard([this] { CheckRelease(); }), 850.0f,
                   RowHeights[3]);
    auto sound = GameShell::Btn(panel, "SES AC / KAPAT", rows[5], Guard([this] {
                                    Data::MendrelSettings::ToggleSound(Frame().GetEngine());
                                    Frame().SetMessage(Data::MendrelSettings::Sound() ? "Ses acik" : "Ses kapali");
                                    ShowSound();
                                }),
                                700.0f, RowHeights[5]);
    // The speaker on the button tells whether sound is on: with waves, or crossed out.
    MenuKit::Icon(*sound, SoundOnIcon);
    soundButton = sound;
    ShowSound();
}

void SettingsScreen::ShowSound() {
    const auto button = soundButton.lock();
    if (!button) return;
    const bool on = Data::MendrelSettings::Sound();
    for (const auto& child : button->GetTransform().Children()) {
        if (child->Name() != MenuKit::IconName) continue;
        if (const auto image = child->GetComponent<Platform::Image>()) {
            if (auto picture = Platform::Sprite::Load(on ? SoundOnIcon : SoundOffIcon)) image->SetSprite(std::move(picture));
        }
    }
}

void SettingsScreen::CheckRelease() {
    const auto release = Data::ReleaseClient::Current();
    if (!release) return;
    if (release->Available()) {
        release->Download();
        return;
    }
    release->Check();
    // The previous check's outcome, or the checking text while the first one runs.
    Frame().SetMessage(release->Status());
}

void SettingsScreen::Rate(int fps) {
    Data::MendrelSettings::SetFps(fps, Frame().GetEngine());
    for (const auto& [rate, weak] : rateButtons) {
        if (const auto button = weak.lock()) MenuKit::Mark(*button, Data::MendrelSettings::Fps() == rate);
    }
    Frame().SetMessage("Hedef: " + std::to_string(fps) +
                       " FPS\nAnimasyon ve oyun suresi degismez.\nGercek FPS cihaz ve ekranla sinirlidir.");
}

}  // namespace Match3::UI
