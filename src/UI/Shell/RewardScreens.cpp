// The rewards and tasks screens and their claims.
#include "UI/Shell/RewardScreens.h"

#include <memory>

#include "Data/MendrelRewards.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "UI/Kit/MenuKit.h"
#include "UI/PurchaseButton.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {

void RewardScreens::ShowRewards() {
    const auto panel = Frame().Open(
        "ODULLER", "Gunluk hediye: 25 deneme elmasi\nHer 5 zaferde sandik: 50 elmas\nHer zafer: 1 yildiz + 5 elmas");
    auto daily = GameShell::Btn(panel, Data::MendrelRewards::DailyAvailable() ? "GUNLUK HEDIYEYI AL" : "BUGUN ALINDI",
                                0.53f, Guard([this] {
                                    Claim("daily", "25 elmas eklendi!");
                                }));
    PurchaseButton::Mark(daily);
    // A gift already taken today reads as spent.
    if (!Data::MendrelRewards::DailyAvailable()) MenuKit::Quiet(*daily);
    PurchaseButton::Mark(GameShell::Btn(panel, "5 ZAFER SANDIGINI AC", 0.41f, Guard([this] {
                                            Claim("chest", "Sandik acildi! +50 elmas");
                                        })));
}

void RewardScreens::ShowTasks() {
    const auto panel = Frame().Open(
        "KONAGIN YOLCULUGU",
        "Bolum kazan, yildiz biriktir ve konagini gelistir.\n3 yildiz = 1 gelisim ve 10 deneme elmasi\nTamamlanan "
        "gelisim: " +
            std::to_string(Data::MendrelRewards::Renovations()));
    PurchaseButton::Mark(GameShell::Btn(panel, "3 YILDIZLA GELISTIR", 0.48f, Guard([this] {
                                            Claim("renovate", "Gelisim tamamlandi! +10 elmas");
                                        })));
}

void RewardScreens::Claim(const std::string& reward, const std::string& success) {
    // The body shows the wallet's verdict.
    Wallet::Current().Claim(reward, [self = Frame().Handle<GameShell>(), success](const Wallet::Outcome& outcome) {
        const auto shell = self.lock();
        if (shell && shell->IsAlive()) shell->SetMessage(outcome.ok ? success : outcome.message);
    });
}

}  // namespace Match3::UI
