// The tile pool: registration, last-in first-out reuse, what a release resets, and the idle cap.
#include <gtest/gtest.h>

#include "Core/ServiceLocator.h"
#include "Pools/TilePool.h"
#include "Support/BoardViewHarness.h"

namespace Match3::Pools {
namespace {

using Platform::Vec3;

// Drives the pool through cycles of Get and Release and watches the tiles, the pool's two counts
// and the harness's tweens. GoogleTest builds a new fixture for each test, so the counts start
// from zero and no idle tile carries over. The pool comes from the harness, so the harness has to
// be declared before it. Tests step the harness when tweens or destroyed tiles need frames to
// pass.
class TilePoolTest : public ::testing::Test {
protected:
    Testing::LogCapture log;
    Testing::BoardViewHarness h;
    std::shared_ptr<TilePool> pool = h.AddTilePool();
};

TEST_F(TilePoolTest, RegistersItselfWhenCreated) {
    EXPECT_EQ(Core::ServiceLocator::Get<TilePool>(), pool);
}

TEST_F(TilePoolTest, GetReusesTheLastReleasedTileFirstAndMakesNewOnesWhenNoneIsIdle) {
    EXPECT_EQ(pool->CountAll(), 0) << "nothing is made in advance";
    const auto a = pool->Get({1, 2, 0});
    const auto b = pool->Get({3, 4, 0});
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_EQ(a->GetTransform().Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(a->GetTransform().Parent().get(), &pool->Object());

    // Releasing a and then b leaves b on top of the idle tiles, so the next Get returns b and the
    // one after it a.
    pool->Release(a);
    pool->Release(b);
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_EQ(pool->CountInactive(), 2);
    EXPECT_EQ(pool->Get({0, 0, 0}), b);
    EXPECT_EQ(pool->Get({5, 5, 0}), a);
    EXPECT_EQ(a->GetTransform().Position(), (Vec3{5, 5, 0}));
    // Both idle tiles are out again by now, so this Get has to make a third.
    const auto c = pool->Get({0, 0, 0});
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->CountAll(), 3);
}

TEST_F(TilePoolTest, ReleaseStopsTheTilesTweensAndRestoresScaleAndAlphaButKeepsItsLook) {
    const auto tile = pool->Get({0, 0, 0});
    tile->UpdateVisual(Grid::Cell(Grid::CellType::Ice1, -1));
    tile->SetCellSize(1.0f);
    // Read after SetCellSize, so this is the scale at the current cell size that the release must
    // bring back.
    const Vec3 rest = tile->NaturalScale();
    const auto fall = tile->AnimateFall({0, -4, 0}, 0.08f, 0.18f);
    h.Tweens().Scale(tile->Object().weak_from_this(), 0.0f, 1.0f);
    h.Tweens().Alpha(tile->GetSpriteRenderer(), 0.0f, 1.0f);
    h.Step(5);
    pool->Release(tile);
    EXPECT_FALSE(fall->IsActive());
    EXPECT_EQ(h.Tweens().ActiveCount(), 0u);
    EXPECT_EQ(tile->GetTransform().LocalScale(), rest);
    // Comparing the whole colour checks two things at once: the alpha is restored and the ice tint
    // survives.
    EXPECT_EQ(tile->GetSpriteRenderer()->GetColor(), Grid::TileView::Ice1Tint);
    EXPECT_EQ(tile->Shown(), Grid::CellType::Ice1);
    EXPECT_EQ(tile->CellSize(), 1.0f);
}

TEST_F(TilePoolTest, KeepsAtMostTheMaximumIdleAndDestroysTheRest) {
    constexpr int Made = TilePool::DefaultMaxSize + 20;
    std::vector<std::shared_ptr<Grid::TileView>> tiles;
    // Every tile is taken before the first release; releasing inside this loop would hand the same
    // tile out again and never fill the pool.
    for (int i = 0; i < Made; ++i) tiles.push_back(pool->Get({0, 0, 0}));
    for (const auto& tile : tiles) pool->Release(tile);
    h.Step();
    // Of 276 releases the first 256 stay idle and the last 20 are destroyed, which also takes them
    // out of CountAll.
    EXPECT_EQ(pool->CountInactive(), 256);
    EXPECT_EQ(pool->CountAll(), 256);
    EXPECT_FALSE(tiles.back()->IsAlive());
    EXPECT_TRUE(tiles.front()->IsAlive());

    pool->SetMaxSize(0);
    const auto spare = pool->Get({0, 0, 0});
    pool->Release(spare);
    h.Step();
    EXPECT_FALSE(spare->IsAlive());
    EXPECT_THROW(pool->SetMaxSize(-1), std::invalid_argument);
    EXPECT_THROW(pool->SetDefaultCapacity(-1), std::invalid_argument);
}

TEST_F(TilePoolTest, ClonesItsTemplate) {
    auto look = std::make_shared<Grid::TileTemplate>();
    look->Name = "Board tile";
    look->SortingOrder = 4;
    look->Pictures.SpriteBox = Platform::Sprite::Whole(Testing::RenderHarness::Solid(8, 8, {1, 0, 0, 1}));
    // Set before the first Get, because that is when the tile is made.
    pool->SetTemplate(look);
    const auto tile = pool->Get({0, 0, 0});
    EXPECT_EQ(tile->Object().Name(), "Board tile");
    EXPECT_EQ(tile->GetSpriteRenderer()->SortingOrder(), 4);
    tile->UpdateVisual(Grid::Cell(Grid::CellType::Box, -1));
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite(), look->Pictures.SpriteBox);
}

}  // namespace
}  // namespace Match3::Pools
