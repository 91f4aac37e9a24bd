// Line renderers: width, colour blend along the line, local space, loops, caps, materials.
#include <gtest/gtest.h>

#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/Material.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::LineRenderer;
using Platform::Material;
using Platform::Shader;
using Platform::Vec3;

// Gives the line its own scene object and hands back the renderer, so a test can go on changing it
// before or between renders.
std::shared_ptr<LineRenderer> AddLine(RenderHarness& h, std::vector<Vec3> points, float width) {
    auto line = h.Scene().CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions(std::move(points));
    line->SetWidth(width);
    return line;
}

TEST(RenderLine, DrawsItsWidthAlongThePoints) {
    RenderHarness h;
    auto line = AddLine(h, {{-2, 0, 0}, {2, 0, 0}}, 0.6f);  // screen x 30..70, y 47..53
    line->SetColor({0, 1, 0, 1});
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Green));
    EXPECT_TRUE(Near(h.At(32, 48), Green));
    EXPECT_TRUE(Near(h.At(68, 52), Green));
    EXPECT_TRUE(Near(h.At(50, 55), Black));
    EXPECT_TRUE(Near(h.At(50, 44), Black));
    EXPECT_TRUE(Near(h.At(27, 50), Black));  // square ends: nothing beyond the end points
}

TEST(RenderLine, ColoursAndWidthsBlendFromStartToEnd) {
    RenderHarness h;
    // The middle point lies exactly halfway, so blending by length and blending by point index
    // give the same value there. The width of 0 is replaced by the two end widths below.
    auto line = AddLine(h, {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}}, 0.0f);
    line->SetStartColor({1, 0, 0, 1});
    line->SetEndColor({0, 0, 1, 1});
    line->SetStartWidth(1.0f);  // 10 px wide at the left end
    line->SetEndWidth(0.2f);    // 2 px at the right end
    h.Render();
    // Pixel centre 12.5 is world x -3.75, which is 0.25 of the line's 8 units, about 3% along: red
    // is near 247 and blue near 8. At the middle both are close to 128.
    const Rgba left = h.At(12, 50);
    const Rgba middle = h.At(50, 50);
    const Rgba right = h.At(88, 50);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 55);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
    EXPECT_GT(right.b, 200);
    // At 3% along, the width is still about 9.8 px, so the line covers y 45 to 54. At x 88 it is
    // down to about 2 px, far short of y 54.
    EXPECT_TRUE(Near(h.At(12, 54), left, 30));  // wide at the start
    EXPECT_TRUE(Near(h.At(88, 54), Black));     // narrow at the end
}

TEST(RenderLine, LocalSpaceFollowsTheTransformAndLoopsClose) {
    RenderHarness h;
    // The corners run counter-clockwise from the bottom left, so the open line has a bottom, right
    // and top side. The missing side joins the last point back to the first.
    auto line = AddLine(h, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 0.4f);
    line->SetColor({1, 1, 1, 1});
    line->SetUseWorldSpace(false);
    line->GetTransform().SetPosition({2, 2, 0});  // square from (1, 1) to (3, 3)
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld({2, 1, 0}), White));  // bottom side
    EXPECT_TRUE(Near(h.AtWorld({3, 2, 0}), White));  // right side
    EXPECT_TRUE(Near(h.AtWorld({1, 2, 0}), Black));  // open: the closing side is missing
    EXPECT_TRUE(Near(h.AtWorld({2, 2, 0}), Black));
    line->SetLoop(true);
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld({1, 2, 0}), White));
    EXPECT_TRUE(Near(h.AtWorld({2, 2, 0}), Black));
}

TEST(RenderLine, CapVerticesRoundTheEnds) {
    RenderHarness h;
    auto line = AddLine(h, {{-2, 0, 0}, {2, 0, 0}}, 1.0f);
    line->SetColor({1, 1, 1, 1});
    line->SetCapVertices(3);
    h.Render();
    EXPECT_TRUE(Near(h.At(27, 50), White));  // the cap reaches half a width beyond the end
    EXPECT_TRUE(Near(h.At(73, 50), White));
    // This pixel's centre is 3.5 px beyond the end and 4.5 px above the axis, so 5.7 px from the
    // end point and outside the 5 px radius. A square cap would cover it.
    EXPECT_TRUE(Near(h.At(26, 54), Black));  // but rounded, not square
}

TEST(RenderLine, MaterialTintsAndSortingOrderApplies) {
    RenderHarness h;
    auto sprite = h.AddSprite("Under", RenderHarness::Solid(1, 1, {0, 0, 1, 1}), 0.5f, {0, 0, 0});  // x 40..60
    sprite->SetSortingOrder(5);
    auto line = AddLine(h, {{-3, 0, 0}, {3, 0, 0}}, 1.0f);
    line->SetColor({1, 1, 1, 1});
    auto material = std::make_shared<Material>(Shader::Find("Sprite/Unlit"));
    material->SetColor({1, 0, 0, 1});
    line->SetMaterial(material);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Blue));  // the sprite's order 5 beats the line's 0
    EXPECT_TRUE(Near(h.At(35, 50), Red));
    line->SetSortingOrder(80);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Red));
}

TEST(RenderLine, TexturedAndAdditiveMaterials) {
    RenderHarness h;
    auto under = h.AddSprite("Under", RenderHarness::Solid(1, 1, {0, 0, 1, 1}), 0.5f, {0, 0, 0});  // x 40..60
    auto line = AddLine(h, {{-3, 0, 0}, {3, 0, 0}}, 1.0f);
    line->SetColor({1, 1, 1, 1});
    // Puts the line after the sprite, so the blue is already on screen when the red is added to
    // it.
    line->SetSortingOrder(1);
    auto material = std::make_shared<Material>(Shader::Find("Sprite/Additive"));
    material->SetMainTexture(RenderHarness::Solid(2, 2, {1, 0, 0, 1}));
    line->SetMaterial(material);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), {255, 0, 255, 255}, 3));  // red added to the blue below
    EXPECT_TRUE(Near(h.At(70, 50), Red, 3));
}

TEST(RenderLine, DegenerateLinesDrawNothing) {
    RenderHarness h;
    // A single point makes no segment, and two equal points make one of zero length, which has no
    // direction to lay a width across. Neither may draw or throw.
    AddLine(h, {{1, 1, 0}}, 1.0f);
    AddLine(h, {{0, 0, 0}, {0, 0, 0}}, 1.0f);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Black));
    EXPECT_TRUE(Near(h.AtWorld({1, 1, 0}), Black));
}

TEST(RenderLine, PointAccessChecksItsIndex) {
    // The points can be edited without a scene object or engine. A count of 2 allows indices 0 and
    // 1, so index 2 throws instead of growing the line.
    LineRenderer line;
    line.SetPositionCount(2);
    line.SetPosition(1, {3, 4, 5});
    EXPECT_EQ(line.Positions()[1], (Vec3{3, 4, 5}));
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    EXPECT_THROW(line.SetPositionCount(-1), std::invalid_argument);
    // An unknown shader name gives null and Material refuses null, so a misspelt name fails when
    // the material is built, not at the first draw.
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Testing
