// The rasterised pictures: sizes, and the layouts the tile view, grid view and effects cut them by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Render/Texture.h"

namespace Match3::Testing {
namespace {

using Platform::Color;
using Platform::Texture;
using Platform::TextureRef;

TextureRef Picture(const std::string& name) {
    return Texture::FromFile(std::filesystem::path(MENDREL_BUILD_RESOURCES) / (name + ".png"));
}

// Pixel rectangle, origin at the bottom-left as the sprite cutter uses it.
struct Box {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Compared premultiplied: the colour of a nearly transparent pixel does not show.
float MaxChannelDifference(Color a, Color b) {
    return std::max({std::fabs(a.r * a.a - b.r * b.a), std::fabs(a.g * a.a - b.g * b.a),
                     std::fabs(a.b * a.a - b.b * b.a), std::fabs(a.a - b.a)});
}

struct SizeCase {
    const char* name;
    int width;
    int height;
};

TEST(ArtSheets, EveryPictureHasItsDocumentedSize) {
    const SizeCase cases[] = {
        {"Mendrel/Tiles", 1024, 256},
        {"Mendrel/Boosters", 1000, 400},
        {"Mendrel/Lightning", 256, 256},
        {"Mendrel/Obstacles/Box", 256, 256},
        {"Mendrel/Obstacles/Stone", 256, 256},
        {"Mendrel/Obstacles/Vase1", 256, 256},
        {"Mendrel/Obstacles/Vase2", 256, 256},
        {"Mendrel/BoardFrame", 128, 128},
        {"Mendrel/Panel", 256, 256},
        {"Mendrel/Band", 940, 130},
        {"Mendrel/Button", 160, 120},
        {"Mendrel/ActionButton", 1000, 200},
        {"Mendrel/Check", 128, 128},
        {"Mendrel/Star", 128, 128},
        {"Mendrel/Icons/Heart", 128, 128},
        {"Mendrel/Icons/Diamond", 128, 128},
        {"Mendrel/Icons/Ice", 128, 128},
        {"Mendrel/Icons/Pause", 128, 128},
        {"Mendrel/EstateBackdrop", 720, 1280},
        {"Mendrel/HarborBackdrop", 720, 1280},
        {"Mendrel/EstateDecor", 1200, 400},
        {"Mendrel/LevelBackground", 720, 1280},
        {"Mendrel/Fx/BeamGlow", 128, 128},
        {"Mendrel/Fx/RocketHeadLeft", 128, 128},
        {"Mendrel/Fx/RocketHeadRight", 128, 128},
        {"Mendrel/Fx/RocketHeadUp", 128, 128},
        {"Mendrel/Fx/RocketHeadDown", 128, 128},
        {"Mendrel/Fx/TntRing", 256, 256},
        {"Mendrel/Fx/Particles/ShardRed", 64, 64},
        {"Mendrel/Fx/Particles/ShardGreen", 64, 64},
        {"Mendrel/Fx/Particles/ShardBlue", 64, 64},
        {"Mendrel/Fx/Particles/ShardYellow", 64, 64},
        {"Mendrel/Fx/Particles/BoxSplinter", 64, 64},
        {"Mendrel/Fx/Particles/StoneChip", 64, 64},
        {"Mendrel/Fx/Particles/VaseShard", 64, 64},
        {"Mendrel/Fx/Particles/IceShard", 64, 64},
        {"Mendrel/Fx/Particles/Spark", 64, 64},
        {"Mendrel/Fx/Particles/Glow", 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texture = Picture(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);
    }
}

// The cube sheet is cut into four squares of side width / 4, left to right red, green, blue, yellow.
TEST(ArtSheets, CubeSheetHoldsOneCubeOfTheRightColourPerSquare) {
    const auto sheet = Picture("Mendrel/Tiles");
    ASSERT_NE(sheet, nullptr);
    const int d = sheet->Width() / 4;
    const int y0 = (sheet->Height() - d) / 2;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int left = d * i;
        EXPECT_GT(sheet->GetPixel(left + d / 2, y0 + d / 2).a, 0.99f);
        // Nothing reaches the cut lines, so no cube shows a sliver of its neighbour.
        for (int y = 0; y < sheet->Height(); ++y) {
            ASSERT_LT(sheet->GetPixel(left, y).a, 0.02f) << "y " << y;
            ASSERT_LT(sheet->GetPixel(left + d - 1, y).a, 0.02f) << "y " << y;
        }
        // The face beside the emblem, half-way up.
        const Color face = sheet->GetPixel(left + d * 40 / 256, y0 + d / 2);
        switch (i) {
            case 0: EXPECT_TRUE(face.r > face.g + 0.3f && face.r > face.b + 0.3f); break;
            case 1: EXPECT_TRUE(face.g > face.r + 0.2f && face.g > face.b + 0.3f); break;
            case 2: EXPECT_TRUE(face.b > face.r + 0.3f && face.b > face.g + 0.2f); break;
            default: EXPECT_TRUE(face.r > face.b + 0.4f && face.g > face.b + 0.3f); break;
        }
    }
}

// The estate cuts its decor picture into four equal vertical strips.
TEST(ArtSheets, EstateDecorKeepsEachDetailInsideItsStrip) {
    const auto decor = Picture("Mendrel/EstateDecor");
    ASSERT_NE(decor, nullptr);
    const int strip = decor->Width() / 4;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        int opaque = 0;
        for (int y = 0; y < decor->Height(); ++y) {
            ASSERT_LT(decor->GetPixel(strip * i, y).a, 0.02f) << "y " << y;
            ASSERT_LT(decor->GetPixel(strip * i + strip - 1, y).a, 0.02f) << "y " << y;
            opaque += decor->GetPixel(strip * i + strip / 2, y).a > 0.9f ? 1 : 0;
        }
        EXPECT_GT(opaque, decor->Height() / 3);
    }
}

// The power-up sheet is cut by fractions of its size; art outside those rectangles would be lost,
// and art in the sliver where the TNT and light-ball rectangles overlap would show on both.
TEST(ArtSheets, BoosterArtLiesInsideTheRectanglesItIsCutBy) {
    const auto sheet = Picture("Mendrel/Boosters");
    ASSERT_NE(sheet, nullptr);
    const float W = static_cast<float>(sheet->Width());
    const float H = static_cast<float>(sheet->Height());
    const float fractions[4][4] = {
        {0.00f, 0.20f, 0.29f, 0.60f}, {0.30f, 0.16f, 0.23f, 0.80f},
        {0.52f, 0.15f, 0.24f, 0.62f}, {0.79f, 0.11f, 0.20f, 0.73f}};
    Box boxes[4];
    for (int k = 0; k < 4; ++k) {
        boxes[k] = {static_cast<int>(std::lround(fractions[k][0] * W)), static_cast<int>(std::lround(fractions[k][1] * H)),
                    static_cast<int>(std::lround(fractions[k][2] * W)), static_cast<int>(std::lround(fractions[k][3] * H))};
        SCOPED_TRACE(k);
        EXPECT_GT(sheet->GetPixel(boxes[k].x + boxes[k].w / 2, boxes[k].y + boxes[k].h / 2).a, 0.9f);
    }
    int strays = 0;
    int shared = 0;
    for (int y = 0; y < sheet->Height(); ++y) {
        for (int x = 0; x < sheet->Width(); ++x) {
            if (sheet->GetPixel(x, y).a < 0.02f) {
                continue;
            }
            const int inside = static_cast<int>(std::count_if(std::begin(boxes), std::end(boxes),
                                                              [&](const Box& b) { return b.Contains(x, y); }));
            strays += inside == 0 ? 1 : 0;
            shared += inside > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(shared, 0);
}

TEST(ArtSheets, LightningIconIsCentredWithClearCorners) {
    const auto icon = Picture("Mendrel/Lightning");
    ASSERT_NE(icon, nullptr);
    const int w = icon->Width();
    const int h = icon->Height();
    EXPECT_GT(icon->GetPixel(w / 2, h / 2).a, 0.99f);
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        EXPECT_LT(icon->GetPixel(x, y).a, 0.02f);
    }
}

// Sliced pictures: the stretched middle of each edge must not change along the stretch, or
// stretching would smear it. The frame is uniform both ways; the panel and button fills change from
// top to bottom only. The button's right border joins its mirrored copy, so it matches the middle.
TEST(ArtSheets, SlicedPicturesStretchWithoutSmearing) {
    struct SliceCase {
        const char* name;
        int left, bottom, right, top;
        bool uniformDownTheSides;
        bool rightMatchesMiddle;
    };
    const SliceCase cases[] = {{"Mendrel/BoardFrame", 32, 32, 32, 32, true, false},
                               {"Mendrel/Panel", 64, 64, 64, 64, false, false},
                               {"Mendrel/Button", 66, 40, 9, 40, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = Picture(c.name);
        ASSERT_NE(picture, nullptr);
        const int w = picture->Width();
        const int h = picture->Height();
        ASSERT_GT(w, c.left + c.right);
        ASSERT_GT(h, c.bottom + c.top);
        const int xEnd = c.rightMatchesMiddle ? w : w - c.right;
        for (int y = 0; y < h; ++y) {
            for (int x = c.left; x < xEnd; ++x) {
                ASSERT_LT(MaxChannelDifference(picture->GetPixel(x, y), picture->GetPixel(c.left, y)), 0.01f)
                    << "row " << y << " column " << x;
            }
        }
        if (c.uniformDownTheSides) {
            for (int x = 0; x < w; ++x) {
                for (int y = c.bottom; y < h - c.top; ++y) {
                    ASSERT_LT(MaxChannelDifference(picture->GetPixel(x, y), picture->GetPixel(x, c.bottom)), 0.01f)
                        << "column " << x << " row " << y;
                }
            }
        }
    }
}

// The board frame's inner part lies under the board; it matches the board's darker square so no
// seam shows where the checkerboard ends.
TEST(ArtSheets, BoardFrameCentreMatchesTheBoard) {
    const auto frame = Picture("Mendrel/BoardFrame");
    ASSERT_NE(frame, nullptr);
    const Color centre = frame->GetPixel(frame->Width() / 2, frame->Height() / 2);
    EXPECT_NEAR(centre.r, 0.10f, 0.01f);
    EXPECT_NEAR(centre.g, 0.23f, 0.01f);
    EXPECT_NEAR(centre.b, 0.39f, 0.01f);
    EXPECT_GT(centre.a, 0.99f);
}

// The store cuts the action button at (x + 0.02 w, y + 0.16 h, 0.96 w, 0.65 h): the button's body
// must fill that rectangle, with only transparent margin outside it.
TEST(ArtSheets, ActionButtonFillsTheRectangleItIsCutBy) {
    const auto button = Picture("Mendrel/ActionButton");
    ASSERT_NE(button, nullptr);
    const float w = static_cast<float>(button->Width());
    const float h = static_cast<float>(button->Height());
    const int left = static_cast<int>(std::lround(0.02f * w));
    const int bottom = static_cast<int>(std::lround(0.16f * h));
    const int right = left + static_cast<int>(std::lround(0.96f * w));
    const int top = bottom + static_cast<int>(std::lround(0.65f * h));
    const int midX = (left + right) / 2;
    const int midY = (bottom + top) / 2;
    EXPECT_GT(button->GetPixel(left + 1, midY).a, 0.9f);
    EXPECT_GT(button->GetPixel(right - 2, midY).a, 0.9f);
    EXPECT_GT(button->GetPixel(midX, bottom + 1).a, 0.9f);
    EXPECT_GT(button->GetPixel(midX, top - 2).a, 0.9f);
    EXPECT_LT(button->GetPixel(left - 3, midY).a, 0.02f);
    EXPECT_LT(button->GetPixel(right + 2, midY).a, 0.02f);
    EXPECT_LT(button->GetPixel(midX, bottom - 3).a, 0.02f);
    EXPECT_LT(button->GetPixel(midX, top + 2).a, 0.02f);
}

// The glow is stretched unrotated along x for horizontal beams and along y for vertical ones, so it
// must look the same both ways and fade out before its edges.
TEST(ArtSheets, BeamGlowIsSymmetricAndSoftEdged) {
    const auto glow = Picture("Mendrel/Fx/BeamGlow");
    ASSERT_NE(glow, nullptr);
    const int size = glow->Width();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            ASSERT_LT(MaxChannelDifference(glow->GetPixel(x, y), glow->GetPixel(y, x)), 0.03f) << x << "," << y;
        }
        EXPECT_LT(glow->GetPixel(0, y).a, 0.05f);
        EXPECT_LT(glow->GetPixel(y, size - 1).a, 0.05f);
    }
    EXPECT_GT(glow->GetPixel(size / 2, size / 2).a, 0.95f);
}

// Each head's red nose must point the way that head flies.
TEST(ArtSheets, RocketHeadsPointTheirWay) {
    struct HeadCase {
        const char* name;
        float dx;
        float dy;  // +y is up, as in the texture
    };
    const HeadCase cases[] = {{"Mendrel/Fx/RocketHeadLeft", -1, 0},
                              {"Mendrel/Fx/RocketHeadRight", 1, 0},
                              {"Mendrel/Fx/RocketHeadUp", 0, 1},
                              {"Mendrel/Fx/RocketHeadDown", 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto head = Picture(c.name);
        ASSERT_NE(head, nullptr);
        double sx = 0;
        double sy = 0;
        int count = 0;
        for (int y = 0; y < head->Height(); ++y) {
            for (int x = 0; x < head->Width(); ++x) {
                const Color p = head->GetPixel(x, y);
                if (p.a > 0.9f && p.r > 0.7f && p.g < 0.35f && p.b < 0.35f) {
                    sx += x - head->Width() / 2.0;
                    sy += y - head->Height() / 2.0;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 50);
        sx /= count;
        sy /= count;
        EXPECT_GT(sx * c.dx + sy * c.dy, 20.0);
        EXPECT_LT(std::fabs(sx * c.dy - sy * c.dx), 5.0);  // on the axis of flight
    }
}

TEST(ArtSheets, TntRingIsHollowWithABrightRim) {
    const auto ring = Picture("Mendrel/Fx/TntRing");
    ASSERT_NE(ring, nullptr);
    const int r = ring->Width() / 2;
    EXPECT_LT(ring->GetPixel(r, r).a, 0.05f);
    EXPECT_GT(ring->GetPixel(r + static_cast<int>(0.86f * r), r).a, 0.9f);
    EXPECT_LT(ring->GetPixel(0, 0).a, 0.02f);
}

}  // namespace
}  // namespace Match3::Testing
