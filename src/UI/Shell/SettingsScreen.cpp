// The settings screen and its actions.
#include "UI/Shell/SettingsScreen.h"

#include <string>
#include <tuple>

#include "Data/MendrelSettings.h"
#include "Data/ReleaseClient.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/System/Version.h"
#include "Platform/UI/Button.h"
#include "UI/Kit/MenuKit.h"

namespace Match3::UI {

void SettingsScreen::Show() {
    const auto release = Data::ReleaseClient::Current();
    const auto panel =
        Frame().Open("AYARLAR", "Akicilik hedefi: " + std::to_string(Data::MendrelSettings::Fps()) + " FPS\n" +
                                    (release ? release->Status() : std::string(Platform::VersionText())));
    // The chosen frame rate is framed in gold.
    rateButtons.clear();
    for (const auto& [rate, label, y] : {std::tuple{60, "60 FPS  \xC2\xB7  DENGELI", 0.52f},
                                         std::tuple{90, "90 FPS  \xC2\xB7  AKICI", 0.42f},
                                         std::tuple{120, "120 FPS  \xC2\xB7  YUKSEK", 0.32f}}) {
        auto button = GameShell::Btn(panel, label, y, Guard([this, fps = rate] { Rate(fps); }));
        MenuKit::Mark(*button, Data::MendrelSettings::Fps() == rate);
        rateButtons.push_back({rate, button});
    }
    GameShell::Btn(panel, "GUNCELLE / SURUMU KONTROL ET", 0.25f, Guard([this] { CheckRelease(); }), 850.0f, 90.0f);
    GameShell::Btn(panel, "SES AC / KAPAT", 0.1f, Guard([this] {
                       Data::MendrelSettings::ToggleSound(Frame().GetEngine());
                       Frame().SetMessage(Data::MendrelSettings::Sound() ? "Ses acik" : "Ses kapali");
                   }),
                   700.0f, 105.0f);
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
