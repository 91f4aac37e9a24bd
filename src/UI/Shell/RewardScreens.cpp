// The rewards and tasks screens and their claims.
#include "UI/Shell/RewardScreens.h"

#include <array>
#include <memory>
#include <utility>

#include "Data/MendrelRewards.h"
#include "Economy/Catalogue.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "UI/Kit/Column.h"
#include "UI/Kit/MenuKit.h"
#include "UI/PurchaseButton.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {

using Economy::Catalogue;

// The button's label and quiet look are both chosen from DailyAvailable when the screen opens. A
// press still goes through Claim, so the wallet decides the outcome whatever the button looks
// like.
void RewardScreens::ShowRewards() {
    const auto panel = Frame().Open(
        "ODULLER", "Gunluk hediye: " + std::to_string(Catalogue::DailyGift) + " deneme elmasi\nHer " +
                       std::to_string(Catalogue::WinsPerChest) + " zaferde sandik: " + std::to_string(Catalogue::ChestGift) +
                       " elmas\nHer zafer: " + std::to_string(Catalogue::WinStars) + " yildiz + " +
                       std::to_string(Catalogue::WinBonus) + " elmas");
    auto daily = GameShell::Btn(panel, Data::MendrelRewards::DailyAvailable() ? "GUNLUK HEDIYEYI AL" : "BUGUN ALINDI",
                                0.53f, Guard([this] {
                                    // The init capture copies dailyButton when the button is
                                    // pressed, not when this lambda is built, so it sees the
                                    // button stored after Btn returns. Being weak, it does not
                                    // keep the button alive if the dialog closes before the wallet
                                    // answers.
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
    // Top to bottom: the title, the stars saved towards the next renovation, the body, the renovation
    // and the way back, spread down the panel with even gaps; the body kept inside the frame.
    constexpr std::array<float, 5> Rows{140.0f, StarSize, 200.0f, 140.0f, 140.0f};
    // The results follow the order of Rows: 0 title, 1 stars, 2 body, 3 renovation button, 4 way
    // back. Reordering Rows means changing the indices used below as well.
    const auto rows = ColumnCentres(Rows, 0.87f, 0.14f, GameShell::DialogSize.y);
    GameShell::DialogRows layout;
    layout.titleY = rows[0];
    layout.bodyY = rows[2];
    layout.backY = rows[4];
    layout.bodyWidth = GameShell::DialogSize.x - 2.0f * GameShell::InnerMargin;
    const auto panel = Frame().Open(
        "KONAGIN YOLCULUGU",
        "Bolum kazan, yildiz biriktir ve konagini gelistir.\n" + std::to_string(Catalogue::RenovationCost) +
            " yildiz = 1 gelisim ve " + std::to_string(Catalogue::RenovationGift) + " deneme elmasi\nTamamlanan gelisim: " +
            std::to_string(Data::MendrelRewards::Renovations()),
        layout);
    AddStarRow(panel, rows[1]);
    // The renovation count in the body is read once on opening. A granted claim replaces that body
    // with the success text and relights the star row from the stars left.
    PurchaseButton::Mark(GameShell::Btn(panel, std::to_string(Catalogue::RenovationCost) + " YILDIZLA GELISTIR", rows[3],
                                        Guard([this] {
                                            Claim(Catalogue::RenovateAction,
                                                  "Gelisim tamamlandi! +" + std::to_string(Catalogue::RenovationGift) +
                                                      " elmas",
                                                  [this] { LightStars(); });
                                        })));
}

// The screen object outlives its dialogs, so the pointers to an earlier row's stars are dropped
// first. Without the picture the list stays empty and LightStars has nothing to do.
void RewardScreens::AddStarRow(const std::shared_ptr<Platform::GameObject>& panel, float y) {
    stars.clear();
    const auto picture = Platform::Sprite::Load("Mendrel/Star");
    if (!picture) return;
    // Neighbouring centres lie 1.15 star widths apart, 172.5 units, turned into a fraction of the
    // panel's width because Rect places by fractions.
    const float step = StarSize * 1.15f / GameShell::DialogSize.x;
    for (int i = 0; i < Catalogue::RenovationCost; ++i) {
        // Subtracting half of the last index centres the row on 0.5: three stars sit at -1, 0 and
        // +1 steps, two would sit at -0.5 and +0.5.
        const float x = 0.5f + step * (static_cast<float>(i) - static_cast<float>(Catalogue::RenovationCost - 1) / 2.0f);
        auto star = MenuKit::Rect("Task star", panel, {x, y}, {StarSize, StarSize});
        auto image = star->AddComponent<Platform::Image>();
        image->SetSprite(picture);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        stars.push_back(image);
    }
    LightStars();
}

void RewardScreens::LightStars() {
    // The stars held count towards the next renovation; the rest of its price shows dark.
    const int held = Data::MendrelRewards::Stars();
    // With two stars held and a price of three, indices 0 and 1 are lit and 2 is dark. Holding
    // more than the price simply lights the whole row.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (const auto image = stars[i].lock()) image->SetColor(static_cast<int>(i) < held ? LitStar : DarkStar);
    }
}

void RewardScreens::Claim(const std::string& reward, const std::string& success, std::function<void()> granted) {
    // The body shows the wallet's verdict.
    Wallet::Current().Claim(reward, [self = Frame().Handle<GameShell>(), success,
                                     granted = std::move(granted)](const Wallet::Outcome& outcome) {
        const auto shell = self.lock();
        // This check comes before `granted` because the callbacks passed in use `this` or the
        // dialog's button, and the screen lives only as long as its shell.
        if (!shell || !shell->IsAlive()) return;
        shell->SetMessage(outcome.ok ? success : outcome.message);
        // The chest claim passes no callback, and calling an empty std::function would throw.
        if (outcome.ok && granted) granted();
    });
}

}  // namespace Match3::UI
