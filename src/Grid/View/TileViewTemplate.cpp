// The packaged tile template and the stand-in pictures drawn when a packaged one is missing.
#include "Grid/View/TileViewTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Render/Texture.h"
#include "Platform/Storage/ResourceStore.h"

namespace Match3::Grid {
namespace {

using Platform::Color;

// Strapped has the outline of Square and Cracked that of Disc; the strap and the crack are only
// painted on top.
enum class Shape { Square, Strapped, Disc, Cracked, Bar };

constexpr int StandInSize = 64;

// A plain shape with a darker rim and a soft top light, so a board without its art stays readable.
Platform::SpriteRef DrawStandIn(Shape shape, Color fill) {
    auto texture = Platform::Texture::Create(StandInSize, StandInSize);
    // Half the distance between the first and last pixel, 31.5, so pixel 0 maps to exactly -1 and
    // pixel 63 to exactly 1.
    const float half = (StandInSize - 1) * 0.5f;
    for (int y = 0; y < StandInSize; ++y) {
        for (int x = 0; x < StandInSize; ++x) {
            const float u = (static_cast<float>(x) - half) / half;  // -1..1
            const float v = (static_cast<float>(y) - half) / half;
            // Signed distance to the shape's outline (negative inside), in half-widths.
            float d = 0.0f;
            switch (shape) {
                case Shape::Square:
                case Shape::Strapped: {
                    constexpr float Corner = 0.25f;
                    // How far the point lies beyond the inner box left after taking the corner
                    // radius off the 0.9 half-side; negative means within it on that axis.
                    const float qx = std::fabs(u) - (0.9f - Corner);
                    const float qy = std::fabs(v) - (0.9f - Corner);
                    // Distance to a rounded square: the hypot term covers points beyond the inner
                    // box, the min term points within it, and taking off the radius rounds the
                    // corners. The centre gives -0.65 - 0.25 = -0.9, while u = 1, v = 0 gives 0.35
                    // - 0.25 = 0.1, just outside.
                    d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - Corner;
                    break;
                }
                case Shape::Disc:
                case Shape::Cracked: d = std::hypot(u, v) - 0.9f; break;
                // The larger of the two overshoots decides, so a point is inside only when it is
                // within both the length and the height.
                case Shape::Bar: d = std::max(std::fabs(u) - 0.92f, std::fabs(v) - 0.4f); break;
            }
            // Pixels outside the shape are not written and keep what the new texture holds.
            if (d > 0.0f) continue;
            // The factor runs from 0.6 at v = -1 to 1.1 at v = 1, so the channels are capped at 1
            // below.
            const float light = 0.85f + 0.25f * v;
            Color c{std::min(1.0f, fill.r * light), std::min(1.0f, fill.g * light), std::min(1.0f, fill.b * light), 1.0f};
            // The rim replaces the lit colour within 0.12 of the outline, at half the fill's
            // brightness.
            if (d > -0.12f) c = {fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, 1.0f};
            // The crack follows a sine curve from top to bottom. It is painted after the rim and
            // without regard to it, so it cuts through to the edge.
            if (shape == Shape::Cracked && std::fabs(u - 0.35f * std::sin(v * 5.0f)) < 0.06f) {
                c = {fill.r * 0.35f, fill.g * 0.35f, fill.b * 0.35f, 1.0f};
            }
            // The strap is a level band that stops short of the rim, so the dark outline stays
            // unbroken.
            if (shape == Shape::Strapped && std::fabs(v) < 0.16f && d < -0.12f) c = {0.95f, 0.9f, 0.8f, 1.0f};
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return Platform::Sprite::Whole(texture);
}

bool Present(const std::string& path) { return Platform::ResourceStore::Current().FindPicture(path).has_value(); }

}  // namespace

std::shared_ptr<const TileTemplate> TileTemplate::Packaged() {
    auto made = std::make_shared<TileTemplate>();
    TilePictures& p = made->Pictures;
    std::vector<std::string> missing;

    const auto obstacle = [&missing](const std::string& path, Shape shape, Color colour) {
        if (Present(path)) {
            // A picture that is found but yields no sprite falls through and is treated like a
            // missing one.
            if (auto sprite = Platform::Sprite::Load(path)) return sprite;
        }
        missing.push_back(path);
        return DrawStandIn(shape, colour);
    };
    p.SpriteBox = obstacle("Mendrel/Obstacles/Box", Shape::Square, {0.72f, 0.47f, 0.22f, 1.0f});
    p.SpriteStone = obstacle("Mendrel/Obstacles/Stone", Shape::Square, {0.78f, 0.76f, 0.84f, 1.0f});
    p.SpriteVase1 = obstacle("Mendrel/Obstacles/Vase1", Shape::Disc, {0.85f, 0.45f, 0.3f, 1.0f});
    p.SpriteVase2 = obstacle("Mendrel/Obstacles/Vase2", Shape::Cracked, {0.85f, 0.45f, 0.3f, 1.0f});

    // The sheets normally supply these; the stand-ins only matter when a sheet is missing.
    if (!Present("Mendrel/Tiles")) {
        missing.emplace_back("Mendrel/Tiles");
        p.SpriteRed = DrawStandIn(Shape::Square, {0.95f, 0.25f, 0.25f, 1.0f});
        p.SpriteGreen = DrawStandIn(Shape::Square, {0.3f, 0.85f, 0.3f, 1.0f});
        p.SpriteBlue = DrawStandIn(Shape::Square, {0.3f, 0.5f, 1.0f, 1.0f});
        p.SpriteYellow = DrawStandIn(Shape::Square, {1.0f, 0.85f, 0.2f, 1.0f});
    }
    if (!Present("Mendrel/Boosters")) {
        missing.emplace_back("Mendrel/Boosters");
        p.SpriteHRocket = DrawStandIn(Shape::Bar, {1.0f, 0.55f, 0.15f, 1.0f});
        // One picture serves both rockets, since TileView turns the vertical one by 90 degrees.
        p.SpriteVRocket = p.SpriteHRocket;
        p.SpriteTNT = DrawStandIn(Shape::Strapped, {0.7f, 0.1f, 0.1f, 1.0f});
        p.SpriteLightBall = DrawStandIn(Shape::Disc, {0.95f, 0.95f, 1.0f, 1.0f});
    }

    if (!missing.empty()) {
        std::string list;
        // The parentheses matter: the separator must be chosen before the path is joined to it.
        for (const auto& path : missing) list += (list.empty() ? "" : ", ") + path;
        Platform::Log::Warning("[TileView] Missing tile pictures (" + list + "); drawing stand-ins.");
    }
    return made;
}

}  // namespace Match3::Grid
