// The catalogue read by both sides: for every row with a price, the store's button shows it, the guest
// ledger charges it and the server's rule charges it, so a price changed in the catalogue changes all three.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Data/MendrelEconomy.h"
#include "Economy/Catalogue.h"
#include "Game/ActionRules.h"
#include "UI/LevelInterfaceFixture.h"

namespace Match3::Economy {
namespace {

using Grid::CellType;

// (0, 0) is a red cube; one matching swap: (2, 0) with (3, 0); the stones keep the level from being won.
constexpr const char* StoreBoard = R"(
    s   s   s   s
    y   g   b   g
    r   r   b   r
)";

class CatalogueTest : public Testing::LevelInterfaceFixture {
protected:
    // The first shown button whose label matches `pattern` in full, and the number its first group holds.
    std::optional<std::pair<std::string, int>> Shown(const std::regex& pattern) {
        for (const auto& target : Platform::PointerDispatcher::Of(engine)->Targets()) {
            if (!target.button) continue;
            const auto label = UI::EconomyOverlay::ButtonLabel(*target.button);
            std::smatch match;
            if (!label) continue;
            const std::string text = label->Text();
            if (std::regex_match(text, match, pattern)) return std::pair{text, std::stoi(match[1].str())};
        }
        return std::nullopt;
    }
    // As Shown, opening the store first when the level's toolbar has no such button.
    std::optional<std::pair<std::string, int>> ShownInStore(const std::regex& pattern) {
        if (auto found = Shown(pattern)) return found;
        TapButton(UI::EconomyOverlay::StoreLabel);
        return Shown(pattern);
    }
};

TEST_F(CatalogueTest, EveryPriceIsWhatTheStoreShowsTheGuestPaysAndTheServerCharges) {
    constexpr int Start = Catalogue::StartingDiamonds;
    struct Row {
        std::string what;
        // The label of the row's button, its price as the first group.
        std::regex label;
        int price;
        // Opens the game where the row's button is shown (lives, diamonds, a failed level or not).
        std::function<void()> open;
        // Presses the shown button and does what the purchase needs on the board.
        std::function<void(const std::string&)> buy;
        std::string action;
        std::string sku;
        // The server's account before the action.
        std::function<void(Server::Account&)> before;
    };
    const auto playing = [this] {
        SetLedger(Catalogue::Capacity, Start);
        StartGame(StoreBoard);
    };
    std::vector<Row> rows;
    for (const Booster& booster : Catalogue::Boosters) {
        const std::string name(booster.name);
        rows.push_back({name, std::regex(name + "(?:\n|  \\|  )([0-9]+) ELMAS"), booster.price, playing,
                        [this](const std::string& label) {
                            TapButton(label);
                            Tap({0, 0});
                        },
                        Catalogue::BuyAction, std::string(booster.sku), [](Server::Account& a) { a.active = true; }});
    }
    rows.push_back({"the continue", std::regex("\\+" + std::to_string(Catalogue::ContinueMoves) + " HAMLE  \\|  ([0-9]+) ELMAS"),
                    Catalogue::ContinuePrice,
                    [this] {
                        SetLedger(Catalogue::Capacity, Start);
                        ASSERT_TRUE(Data::MendrelEconomy::Begin());
                        StartGame(StoreBoard, 1);
                        Swipe({2, 0}, {3, 0});
                        StepUntilSettled();
                        ASSERT_TRUE(Overlay().IsFailureDialog());
                    },
                    [this](const std::string& label) { TapButton(label); }, Catalogue::BuyAction,
                    Catalogue::ContinueSku, [](Server::Account& a) { a.active = true; }});
    rows.push_back({"the refill", std::regex(std::to_string(Catalogue::Capacity) + " CAN DOLDUR  \\|  ([0-9]+) ELMAS"),
                    Catalogue::RefillPrice,
                    [this] {
                        SetLedger(2, Start);
                        StartGame(StoreBoard);
                    },
                    [this](const std::string& label) { TapButton(label); }, Catalogue::BuyAction,
                    Catalogue::RefillSku, [](Server::Account& a) { a.lives = 2; }});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.open();
        const auto shown = ShownInStore(row.label);
        ASSERT_TRUE(shown) << "no button for " << row.what;
        EXPECT_EQ(shown->second, row.price) << shown->first;

        row.buy(shown->first);
        EXPECT_EQ(Data::MendrelEconomy::Diamonds(), Start - row.price) << "the guest ledger";

        ASSERT_TRUE(Server::ActionRules::Known(row.action, row.sku));
        Server::Account server;
        row.before(server);
        const Server::ActionOutcome outcome = Server::ActionRules::Apply(server, row.action, row.sku, T0);
        EXPECT_EQ(outcome.status, 200) << outcome.error;
        EXPECT_EQ(server.diamonds, Start - row.price) << "the server's rule";
    }
}

}  // namespace
}  // namespace Match3::Economy
