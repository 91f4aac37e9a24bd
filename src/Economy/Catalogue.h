// The economy's facts in one table: boosters, the continue, the refill, gifts and chests, clans, the
// level cap, the name and password rules, and the account actions. The game's screens and ledgers and
// the web server's rules all read it, so a price or a limit is written once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Grid/CellType.h"

namespace Match3::Economy {

// A booster the store sells: the power-up it places, its account SKU, its price in diamonds and the
// name its buttons show.
struct Booster {
    Grid::CellType type;
    std::string_view sku;
    int price;
    std::string_view name;
};

// What an account action does; the server and the guest ledger apply the same rule for a row.
enum class Rule { Start, Lose, Win, Refill, Continue, BuyBooster, UseBooster, Daily, Chest, Renovate };

// One known account action: its name, the SKU it must carry (empty for none) and its rule.
struct Action {
    std::string_view name;
    std::string_view sku;
    Rule rule;
};

// A clan chest: opened once the clan's shared score reaches `step`, it pays `reward` diamonds.
struct ClanChest {
    int step;
    int reward;
};

class Catalogue {
public:
    Catalogue() = delete;

    // --- Lives and diamonds ---
    static constexpr int Capacity = 5;
    static constexpr int RefillSeconds = 1800;
    static constexpr int StartingDiamonds = 100;
    // Diamonds and stars a won level pays.
    static constexpr int WinBonus = 5;
    static constexpr int WinStars = 1;

    // --- Purchases ---
    static constexpr const char* ContinueSku = "moves5";
    static constexpr int ContinueMoves = 5;
    static constexpr int ContinuePrice = 20;
    static constexpr const char* RefillSku = "refill";
    static constexpr int RefillPrice = 40;
    // The ledger's public booster price; the store prices each booster kind by its own row.
    static constexpr int BoosterPrice = 15;
    static constexpr std::array<Booster, 5> Boosters{{
        {Grid::CellType::HorizontalRocket, "rocket", 10, "ROKET"},
        {Grid::CellType::TNT, "bomb", 20, "BOMBA"},
        {Grid::CellType::Lightning, "lightning", 15, "YILDIRIM"},
        {Grid::CellType::LightBall, "orb", 35, "ISIK KURESI"},
        {Grid::CellType::VerticalRocket, "vertical", 10, "DIKEY ROKET"},
    }};

    // --- Gifts, chests and renovations ---
    static constexpr int DailyGift = 25;
    static constexpr int ChestGift = 50;
    static constexpr int WinsPerChest = 5;
    static constexpr int RenovationCost = 3;
    static constexpr int RenovationGift = 10;
    // The estate changes its look every this many renovations.
    static constexpr int RenovationsPerVariant = 6;

    // --- Clans ---
    static constexpr int ClanSize = 50;
    static constexpr std::array<ClanChest, 3> ClanChests{{{10, 25}, {25, 60}, {50, 150}}};
    static constexpr int ClanNameMin = 3;
    static constexpr int ClanNameMax = 24;

    // --- Levels and accounts ---
    static constexpr int LevelCap = 40;
    // A player name is NameMin to NameMax ASCII letters and digits; a password PasswordMin to
    // PasswordMax characters (code points).
    static constexpr int NameMin = 3;
    static constexpr int NameMax = 20;
    static constexpr int PasswordMin = 10;
    static constexpr int PasswordMax = 128;

    // --- Account actions ---
    static constexpr const char* StartAction = "start";
    static constexpr const char* LoseAction = "lose";
    static constexpr const char* WinAction = "win";
    static constexpr const char* BuyAction = "buy";
    static constexpr const char* ConsumeAction = "consume";
    static constexpr const char* DailyAction = "daily";
    static constexpr const char* ChestAction = "chest";
    static constexpr const char* RenovateAction = "renovate";

    // Every known action: the plain ones, then a buy and a consume row for each booster.
    static constexpr std::size_t PlainActions = 8;
    using ActionTable = std::array<Action, PlainActions + 2 * Boosters.size()>;
    static const ActionTable Actions;

private:
    static constexpr ActionTable MakeActions() {
        ActionTable rows{{
            {StartAction, "", Rule::Start},
            {LoseAction, "", Rule::Lose},
            {WinAction, "", Rule::Win},
            {BuyAction, RefillSku, Rule::Refill},
            {BuyAction, ContinueSku, Rule::Continue},
            {DailyAction, "", Rule::Daily},
            {ChestAction, "", Rule::Chest},
            {RenovateAction, "", Rule::Renovate},
        }};
        std::size_t i = PlainActions;
        for (const Booster& booster : Boosters) {
            rows[i++] = {BuyAction, booster.sku, Rule::BuyBooster};
            rows[i++] = {ConsumeAction, booster.sku, Rule::UseBooster};
        }
        return rows;
    }

public:
    // The row of `action` carrying `sku`, or null: an unknown action, or a SKU that does not belong to it.
    static constexpr const Action* FindAction(std::string_view action, std::string_view sku) {
        for (const Action& row : Actions) {
            if (row.name == action && row.sku == sku) return &row;
        }
        return nullptr;
    }
    // The booster sold under `sku` (case-sensitive), or null.
    static constexpr const Booster* FindBooster(std::string_view sku) {
        for (const Booster& row : Boosters) {
            if (row.sku == sku) return &row;
        }
        return nullptr;
    }
    // The booster that places `type`; the rocket's row for a kind the store does not sell.
    static constexpr const Booster& BoosterFor(Grid::CellType type) {
        for (const Booster& row : Boosters) {
            if (row.type == type) return row;
        }
        return Boosters[0];
    }
    // The diamonds the clan chest at `step` pays; 0 for a step that has no chest.
    static constexpr int ClanChestReward(std::int64_t step) {
        for (const ClanChest& chest : ClanChests) {
            if (chest.step == step) return chest.reward;
        }
        return 0;
    }

    // --- Labels built from the rows ---
    // "20 ELMAS".
    static std::string DiamondsText(int price);
    // A booster in the store's list: "YILDIRIM  |  15 ELMAS".
    static std::string StoreLabel(Grid::CellType type);
    // A booster on the level's toolbar: "ROKET\n10 ELMAS".
    static std::string ToolbarLabel(Grid::CellType type);
    // "+5 HAMLE  |  20 ELMAS".
    static std::string ContinueLabel();
    // "5 CAN DOLDUR  |  40 ELMAS".
    static std::string RefillLabel();
};

inline constexpr Catalogue::ActionTable Catalogue::Actions = Catalogue::MakeActions();

}  // namespace Match3::Economy
