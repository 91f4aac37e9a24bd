// Cutting the shared tile pictures out of their sheets.
#include "Grid/View/TileViewSheets.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Platform/Render/Texture.h"
#include "Platform/Storage/ResourceStore.h"

namespace Match3::Grid {
namespace {

using Platform::PixelRect;
using Platform::SpriteRef;

// A null picture means not cut yet. Each array is filled in one go, so its first entry stands for
// the whole set.
struct Sheets {
    std::filesystem::path root;  // the resource store the pictures were cut from
    std::array<SpriteRef, 4> tiles;
    std::array<SpriteRef, 4> boosters;
    SpriteRef lightning;
};

// Booster rectangles as fractions (x, y, w, h) of the sheet.
constexpr std::array<std::array<float, 4>, 4> BoosterCuts{{
    {0.00f, 0.20f, 0.29f, 0.60f},
    {0.30f, 0.16f, 0.23f, 0.80f},
    {0.52f, 0.15f, 0.24f, 0.62f},
    {0.79f, 0.11f, 0.20f, 0.73f},
}};

Sheets& Shared() {
    static Sheets sheets;
    const auto& root = Platform::ResourceStore::Current().Root();
    // Assigning a whole new record drops every picture of the old store together and notes the new
    // root, so the recut happens once per change of store.
    if (sheets.root != root) sheets = Sheets{root, {}, {}, nullptr};
    return sheets;
}

// The sheet's texture, or null (without a message) when the picture is not packaged.
Platform::TextureRef LoadSheet(const char* path) {
    if (!Platform::ResourceStore::Current().FindPicture(path)) return nullptr;
    return Platform::Texture::Load(path);
}

float CubeWidth(const SpriteRef& blue) { return blue ? blue->Size().x : TileViewSheets::DefaultCubeWidth; }

void CheckIndex(int index, const char* what) {
    if (index < 0 || index > 3) throw std::invalid_argument(std::string(what) + " picture index must be 0..3, not " + std::to_string(index));
}

}  // namespace

SpriteRef TileViewSheets::ModernTile(int index, const SpriteRef& fallback, const SpriteRef& blue) {
    // Checked before any loading, so a bad index throws whether or not the sheet is packaged.
    CheckIndex(index, "A cube");
    Sheets& sheets = Shared();
    if (!sheets.tiles[0]) {
        const auto texture = LoadSheet(TilesPath);
        if (!texture) return fallback;
        const PixelRect r{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        // The sheet holds four squares side by side, each a quarter of its width and centred
        // vertically. A 400 by 120 sheet gives 100-pixel squares starting at y = 10.
        const float d = r.width / 4.0f;
        // Pixels per unit are chosen so that a cut cube is as wide as the blue one: 100 pixels
        // over 1.8 units give about 55.6. The call that cuts the sheet fixes this for all four; a
        // different blue cube passed later has no effect until a recut.
        const float ppu = d / CubeWidth(blue);
        for (int i = 0; i < 4; ++i) {
            sheets.tiles[static_cast<std::size_t>(i)] = Platform::Sprite::Create(
                texture, {r.x + d * static_cast<float>(i), r.y + (r.height - d) / 2.0f, d, d}, {0.5f, 0.5f}, ppu);
        }
    }
    return sheets.tiles[static_cast<std::size_t>(index)];
}

SpriteRef TileViewSheets::Booster(int index, const SpriteRef& fallback) {
    CheckIndex(index, "A power-up");
    Sheets& sheets = Shared();
    if (!sheets.boosters[0]) {
        const auto texture = LoadSheet(BoostersPath);
        if (!texture) return fallback;
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        for (std::size_t k = 0; k < 4; ++k) {
            // The fractions scale with the sheet: on a 1000 by 500 sheet the second cut starts at
            // (300, 80) and measures 230 by 400 pixels. At 100 pixels per unit that is 2.3 by 4
            // units, which TileView then fits to the cell.
            const auto& f = BoosterCuts[k];
            sheets.boosters[k] =
                Platform::Sprite::Create(texture, {f[0] * w, f[1] * h, f[2] * w, f[3] * h}, {0.5f, 0.5f}, 100.0f);
        }
    }
    return sheets.boosters[static_cast<std::size_t>(index)];
}

SpriteRef TileViewSheets::LightningIcon(const SpriteRef& lightBall, const SpriteRef& blue) {
    Sheets& sheets = Shared();
    if (!sheets.lightning) {
        const auto texture = LoadSheet(LightningPath);
        if (!texture) return lightBall;
        // Dividing the texture's width by the cube's width makes the icon as wide as a cube: 360
        // pixels over 1.8 units give 200 pixels per unit.
        sheets.lightning = Platform::Sprite::Whole(texture, static_cast<float>(texture->Width()) / CubeWidth(blue));
    }
    return sheets.lightning;
}

}  // namespace Match3::Grid
