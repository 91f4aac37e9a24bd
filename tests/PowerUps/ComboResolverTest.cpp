// Which pattern, with which parameters, a single power-up or a swapped pair resolves to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PowerUps/ComboResolver.h"
#include "PowerUps/Strategies/CrossStrategy.h"
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"
#include "PowerUps/Strategies/LightBallRocketStrategy.h"
#include "PowerUps/Strategies/LightBallStrategy.h"
#include "PowerUps/Strategies/LightBallTNTStrategy.h"
#include "PowerUps/Strategies/LightningStrategy.h"
#include "PowerUps/Strategies/TNTStrategy.h"
#include "PowerUps/Strategies/VerticalRocketStrategy.h"
#include "Support/BoardPicture.h"

namespace Match3::PowerUps {
namespace {

using namespace Strategies;
using Grid::CellType;
using Testing::CellFromCode;
using Testing::MakeBoard;

// A short description of a strategy and its parameters, e.g. "Lightning(5,LightBall)".
std::string Describe(const IActivationStrategy& s) {
    // A pointer dynamic_cast gives null for any other type, so control falls through to the next
    // test until one matches.
    if (dynamic_cast<const HorizontalRocketStrategy*>(&s)) return "HorizontalRocket";
    if (dynamic_cast<const VerticalRocketStrategy*>(&s)) return "VerticalRocket";
    if (auto* t = dynamic_cast<const TNTStrategy*>(&s)) return "TNT(" + std::to_string(t->Radius()) + ")";
    if (auto* c = dynamic_cast<const CrossStrategy*>(&s)) return "Cross(half " + std::to_string(c->HalfWidth()) + ")";
    if (auto* l = dynamic_cast<const LightBallStrategy*>(&s)) return "LightBall(" + std::to_string(l->ColorIndex()) + ")";
    if (auto* r = dynamic_cast<const LightBallRocketStrategy*>(&s)) {
        return "LightBallRocket(" + std::to_string(r->ColorIndex()) + ")";
    }
    if (auto* t = dynamic_cast<const LightBallTNTStrategy*>(&s)) return "LightBallTNT(" + std::to_string(t->ColorIndex()) + ")";
    if (auto* z = dynamic_cast<const LightningStrategy*>(&s)) {
        // The payload is part of the text because pairs with equal charges differ only there, as
        // in "Lightning(1,Red)" and "Lightning(1,TNT)".
        return "Lightning(" + std::to_string(z->Charges()) + "," + std::string(Grid::ToString(z->Payload())) + ")";
    }
    // A strategy without a line above ends here, so a table row expecting it fails with "unknown"
    // until one is added.
    return "unknown";
}

// Greens are the most common colour here.
constexpr const char* Board = R"(
    g g b
    r g y)";


TEST(ComboResolverTest, Single) {
    const auto model = MakeBoard(Board);
    // A light ball used alone takes the most common colour: three of the six cells are green,
    // which is index 1. Lightning alone has one charge and an Empty payload.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"hro", "HorizontalRocket"}, {"vro", "VerticalRocket"}, {"tnt", "TNT(2)"},
        {"lb", "LightBall(1)"},      {"zap", "Lightning(1,Empty)"},
        // Anything that is not a power-up falls back to a row.
        {"r", "HorizontalRocket"},   {"bo", "HorizontalRocket"},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(Describe(*ComboResolver::Single(CellFromCode(code), model, false)), expected) << code;
    }
}

TEST(ComboResolverTest, ResolvePairsInEitherOrder) {
    const auto model = MakeBoard(Board);
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // A cube gives the light ball its own colour, so "b" yields 2 although green is most common; a
    // partner without a colour yields -1. Lightning has 3 charges with another lightning, 5 with a
    // light ball and 1 otherwise. Two TNTs double the radius from 2 to 4.
    const std::vector<Case> cases = {
        {"zap", "r", "Lightning(1,Red)"},
        {"zap", "zap", "Lightning(3,Lightning)"},
        {"lb", "zap", "Lightning(5,LightBall)"},  // the lightning rule comes before the light-ball rules
        {"tnt", "zap", "Lightning(1,TNT)"},
        {"zap", "v", "Lightning(1,Vase1)"},
        {"lb", "lb", "LightBall(-1)"},
        {"b", "lb", "LightBall(2)"},
        {"lb", "vro", "LightBallRocket(-1)"},
        {"tnt", "lb", "LightBallTNT(-1)"},
        {"lb", "v", "LightBall(-1)"},
        {"tnt", "tnt", "TNT(4)"},
        {"vro", "tnt", "Cross(half 1)"},
        {"hro", "vro", "Cross(half 0)"},
        {"vro", "vro", "Cross(half 0)"},
        {"r", "tnt", "TNT(2)"},
        {"vro", "g", "VerticalRocket"},
        {"r", "g", "HorizontalRocket"},
    };
    for (const auto& c : cases) {
        // The cells trade places while the positions stay {0, 0} and {1, 0}, so the 17 rows give
        // 34 checks and a rule that looks at just one side fails.
        for (const bool swapped : {false, true}) {
            const auto from = CellFromCode(swapped ? c.to : c.from);
            const auto to = CellFromCode(swapped ? c.from : c.to);
            EXPECT_EQ(Describe(*ComboResolver::Resolve(from, to, {0, 0}, {1, 0}, model, false)), c.expected)
                << c.from << " + " << c.to << (swapped ? " (swapped)" : "");
        }
    }
}

TEST(ComboResolverTest, LightBallsCarryTheStrongerLightBallTheyAreGiven) {
    const auto model = MakeBoard(Board);
    const auto lightBall = CellFromCode("lb");
    const auto blue = CellFromCode("b");
    // Both values are tried, so a flag that is ignored or hard-wired fails in one of the rounds.
    for (const bool super : {false, true}) {
        const auto single = ComboResolver::Single(lightBall, model, super);
        const auto pair = ComboResolver::Resolve(lightBall, blue, {0, 0}, {1, 0}, model, super);
        const auto both = ComboResolver::Resolve(lightBall, lightBall, {0, 0}, {1, 0}, model, super);
        // A reference dynamic_cast throws std::bad_cast on a mismatch, so this also checks that
        // the result is a plain light ball strategy.
        EXPECT_EQ(dynamic_cast<const LightBallStrategy&>(*single).SuperActive(), super);
        EXPECT_EQ(dynamic_cast<const LightBallStrategy&>(*pair).SuperActive(), super);
        EXPECT_EQ(dynamic_cast<const LightBallStrategy&>(*both).SuperActive(), super);
    }
}

TEST(ComboResolverTest, ColourCounts) {
    struct Case {
        const char* board;
        int mostCommon;
        int first;
        int second;
    };
    // "first" is the colour to leave out, with -1 for none. In "y y g b b" blue and yellow tie at
    // two, so blue wins with the lower index 2; leaving it out gives yellow, 3, ahead of the
    // single green. Without any cubes the most common index is still 0, while the second colour is
    // -2.
    const std::vector<Case> cases = {
        {"r r y y g", 0, 0, 3},         // ties go to the lower index
        {"y y g b b", 2, 2, 3},
        {"b b v hro", 2, 2, -2},        // nothing but blues: no second colour
        {"bo s . tnt", 0, -1, -2},      // no cubes at all
        {"g r r . r", 0, -1, 0},        // with no colour excluded the second is the most common
    };
    for (const auto& c : cases) {
        const auto model = MakeBoard(c.board);
        EXPECT_EQ(ComboResolver::MostCommonColorIndex(model), c.mostCommon) << c.board;
        // The excluded colour comes from the table and not from the call above, which lets the
        // last two rows pass -1.
        EXPECT_EQ(ComboResolver::SecondColor(model, c.first), c.second) << c.board;
    }
}

}  // namespace
}  // namespace Match3::PowerUps
