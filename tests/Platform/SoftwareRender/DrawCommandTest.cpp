// When two recorded draws count as the same: on the software renderer upright copies and fills by the
// whole pixels SDL puts them at, everything else exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/SoftwareRender/DrawCommand.h"

namespace Match3::Testing {
namespace {

using Platform::DrawCommand;

// Content, source and blend state are the same for each copy built here, so two copies can differ
// only by target, angle, flip and the centre derived from the target.
DrawCommand Copy(SDL_FRect target, double angle = 0.0, SDL_RendererFlip flip = SDL_FLIP_NONE) {
    DrawCommand copy;
    copy.kind = DrawCommand::Kind::Copy;
    copy.content = 7;
    copy.source = {0, 0, 16, 16};
    copy.target = target;
    copy.angle = angle;
    // Half the target's size, so growing a copy changes this too: 20.1 wide gives 10.05, 20.8
    // gives 10.4. Whole-pixel comparison has to disregard that difference for an upright copy.
    copy.centre = {target.w / 2.0f, target.h / 2.0f};
    copy.flip = flip;
    return copy;
}

// The tint is fixed, so two fills differ only by their rectangle.
DrawCommand Fill(SDL_FRect target) {
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.target = target;
    fill.tint = {10, 20, 30, 128};
    return fill;
}

TEST(DrawCommand, TheSoftwareRendererComparesUprightCopiesAndFillsByTheirWholePixels) {
    struct Case {
        std::string name;
        DrawCommand a;
        DrawCommand b;
        // Expected result when the last argument of SameDraw is true.
        bool sameInWholePixels;
        bool sameExactly;
    };
    // Fractions are cut toward zero, not rounded: x 10.2 and 10.9 both give 10, while 11.0 gives
    // 11. Hence -0.9 and 0.5 both give 0, where rounding down would give -1 and 0. Fill widths 0.2
    // and 0.9 would cut to 0 but count as 1. Turned or mirrored copies at 10.2 and 10.3 differ
    // although both cut to 10.
    const std::vector<Case> cases = {
        {"the same copy", Copy({10.2f, 5.5f, 20.0f, 20.0f}), Copy({10.2f, 5.5f, 20.0f, 20.0f}), true, true},
        {"a copy moved within its pixels", Copy({10.2f, 5.5f, 20.0f, 20.0f}), Copy({10.9f, 5.1f, 20.0f, 20.0f}), true,
         false},
        {"a copy grown within its pixels (its centre moves too)", Copy({10.0f, 5.0f, 20.1f, 20.2f}),
         Copy({10.0f, 5.0f, 20.8f, 20.9f}), true, false},
        {"a copy moved onto the next pixel", Copy({10.9f, 5.0f, 20.0f, 20.0f}), Copy({11.0f, 5.0f, 20.0f, 20.0f}),
         false, false},
        {"a copy grown by a pixel", Copy({10.0f, 5.0f, 20.9f, 20.0f}), Copy({10.0f, 5.0f, 21.0f, 20.0f}), false, false},
        {"a cut toward zero left of the screen", Copy({-0.9f, 5.0f, 20.0f, 20.0f}), Copy({0.5f, 5.0f, 20.0f, 20.0f}),
         true, false},
        {"a turned copy moved by a fraction", Copy({10.2f, 5.5f, 20.0f, 20.0f}, 30.0),
         Copy({10.3f, 5.5f, 20.0f, 20.0f}, 30.0), false, false},
        {"a mirrored copy moved by a fraction", Copy({10.2f, 5.5f, 20.0f, 20.0f}, 0.0, SDL_FLIP_HORIZONTAL),
         Copy({10.3f, 5.5f, 20.0f, 20.0f}, 0.0, SDL_FLIP_HORIZONTAL), false, false},
        {"fills under one pixel wide are one pixel wide", Fill({3.0f, 4.0f, 0.2f, 6.0f}), Fill({3.0f, 4.0f, 0.9f, 6.0f}),
         true, false},
        {"a fill moved onto the next pixel", Fill({3.5f, 4.0f, 5.0f, 6.0f}), Fill({4.0f, 4.0f, 5.0f, 6.0f}), false,
         false},
        {"a fill and a copy of one rectangle", Fill({3.0f, 4.0f, 5.0f, 6.0f}), Copy({3.0f, 4.0f, 5.0f, 6.0f}), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform::SameDraw(c.a, c.b, true), c.sameInWholePixels);
        // Swapping the two draws must not change the answer.
        EXPECT_EQ(Platform::SameDraw(c.b, c.a, true), c.sameInWholePixels);
        EXPECT_EQ(Platform::SameDraw(c.a, c.b, false), c.sameExactly);
    }
}

}  // namespace
}  // namespace Match3::Testing
