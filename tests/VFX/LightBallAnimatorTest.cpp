// The light-ball highlight: one slot per cell in list order, the closing pause, the punch and the
// flash of tiles that exist, and cells without a tile still reaching the callback.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Tween/Sequence.h"
#include "VFX/EffectsFixture.h"
#include "VFX/LightBallAnimator.h"

namespace Match3::Testing {
namespace {

using Grid::CellPos;
using VFX::LightBallAnimator;

class LightBallAnimatorTest : public BoardEffectsFixture {
protected:
    void SetUp() override {
        BoardEffectsFixture::SetUp();
        animator = Scene().CreateObject("LightBallAnimator")->AddComponent<LightBallAnimator>();
    }
    std::shared_ptr<LightBallAnimator> animator;
};

TEST_F(LightBallAnimatorTest, TenCellsTakeSevenTenthsAndEveryCellGetsItsSlotInOrder) {
    // Tiles on every other cell; the rest have none.
    std::vector<CellPos> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back({i % 9, i / 9});
        if (i % 2 == 0) view->PlaceTile(i / 9, i % 9, {1, 0, 0, 1});
    }
    AnnounceLevel();
    EXPECT_EQ(Core::ServiceLocator::FindAlive<Core::IHighlightEffects>(), animator);

    std::vector<CellPos> reached;
    std::vector<double> at;
    auto sequence = animator->PlayHighlightSequence(cells, [&](CellPos cell) {
        reached.push_back(cell);
        at.push_back(engine.GetTime().GameTime());
    });
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.7f);
    EXPECT_TRUE(reached.empty());  // nothing runs inside the call
    Run(0.69f);
    EXPECT_TRUE(sequence->IsActive());
    Run(0.02f);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_EQ(reached, cells);
    ASSERT_EQ(at.size(), 10u);
    for (std::size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(at[k], 0.01 + 0.05 * static_cast<double>(k), 0.011) << k;
}

TEST_F(LightBallAnimatorTest, AHighlightedTileIsPunchedAndFlashedAndComesBackToRest) {
    auto tile = view->PlaceTile(2, 3, {1, 0, 0, 1});
    auto renderer = tile->Object().GetComponent<Platform::SpriteRenderer>();
    AnnounceLevel();
    animator->PlayHighlightSequence({{3, 2}}, nullptr);
    Run(0.05f);  // a third of the 0.15 s punch and flash: swinging out, tinted toward white
    EXPECT_GT(tile->GetTransform().LocalScale().x, 1.1f);
    EXPECT_EQ(tile->GetTransform().LocalScale().z, 1.0f);
    EXPECT_GT(renderer->GetColor().g, 0.3f);
    Run(0.15f);
    EXPECT_EQ(tile->GetTransform().LocalScale(), (Platform::Vec3{1, 1, 1}));
    EXPECT_EQ(renderer->GetColor(), (Platform::Color{1, 0, 0, 1}));
}

TEST_F(LightBallAnimatorTest, EmptyOrViewlessSequencesStillKeepTheirTiming) {
    auto empty = animator->PlayHighlightSequence({}, nullptr);
    EXPECT_FLOAT_EQ(empty->Duration(), 0.2f);
    // Without a view the cells still reach the turn engine, at the same moments.
    int calls = 0;
    auto viewless = animator->PlayHighlightSequence({{0, 0}, {1, 0}}, [&](CellPos) { ++calls; });
    EXPECT_FLOAT_EQ(viewless->Duration(), 0.3f);
    Run(0.31f);
    EXPECT_TRUE(empty->IsComplete());
    EXPECT_TRUE(viewless->IsComplete());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Match3::Testing
