// The rewards and tasks screens and their claims.
#include "UI/Shell/RewardScreens.h"

#include <memory>
#include <utility>

#include "Data/MendrelRewards.h"
#include "Economy/Catalogue.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "UI/Kit/MenuKit.h"
#include "UI/PurchaseButton.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {

using Economy::Catalogue;

void RewardScreens::ShowRewards() {
    const auto panel = Frame().Open(
        "ODULLER", "Gunluk hediye: " + std::to_string(Catalogue::DailyGift) + " deneme elmasi\nHer " +
                       std::to_string(Catalogue::WinsPerChest) + " zaferde sandik: " + std::to_string(Catalogue::ChestGift) +
                       " elmas\nHer zafer: " + std::to_string(Catalogue::WinStars) + " yildiz + " +
                       std::to_string(Catalogue::WinBonus) + " elmas");
    auto daily = GameShell::Btn(panel, Data::MendrelRewards::DailyAvailable() ? "GUNLUK HEDIYEYI AL" : "BUGUN ALINDI",
                                0.53f, Guard([this] {
                                    Claim(Catalogue::DailyAction, std::to_string(Catalogue::DailyGift) + " elmas eklendi!",
                                          [gift = dailyButton] {
                                              if (const auto button = gift.lock()) MenuKit::Quiet(*button);
                                          });
                                }));
    dailyButton = daily;
    PurchaseButton::Mark(daily);
    // A gift already taken today reads as spent, also once it is taken here.
    if (!Data::MendrelRewards::DailyAvailable()) MenuKit::Quiet(*daily);
    PurchaseButton::Mark(GameShell::Btn(panel, std::to_string(Catalogue::WinsPerChest) + " ZAFER SANDIGINI AC", 0.41f,
                                        Guard([this] {
                                            Claim(Catalogue::ChestAction,
                                                  "Sandik acildi! +" + std::to_string(Catalogue::ChestGift) + " elmas");
                                        })));
}

void RewardScreens::ShowTasks() {
    const auto panel = Frame().Open(
        "KONAGIN YOLCULUGU",
        "Bolum kazan, yildiz biriktir ve konagini gelistir.\n" + std::to_string(Catalogue::RenovationCost) +
            " yildiz = 1 gelisim ve " + std::to_string(Catalogue::RenovationGift) + " deneme elmasi\nTamamlanan gelisim: " +
            std::to_string(Data::MendrelRewards::Renovations()));
    PurchaseButton::Mark(GameShell::Btn(panel, std::to_string(Catalogue::RenovationCost) + " YILDIZLA GELISTIR", 0.48f,
                                        Guard([this] {
                                            Claim(Catalogue::RenovateAction, "Gelisim tamamlandi! +" +
                                                                                 std::to_string(Catalogue::RenovationGift) +
                                                                                 " elmas");
                                        })));
}

void RewardScreens::Claim(const std::string& reward, const std::string& success, std::function<void()> granted) {
    // The body shows the wallet's verdict.
    Wallet::Current().Claim(reward, [self = Frame().Handle<GameShell>(), success,
                                     granted = std::move(granted)](const Wallet::Outcome& outcome) {
        const auto shell = self.lock();
        if (!shell || !shell->IsAlive()) return;
        shell->SetMessage(outcome.ok ? success : outcome.message);
        if (outcome.ok && granted) granted();
    });
}

}  // namespace Match3::UI
