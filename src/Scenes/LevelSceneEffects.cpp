// The level scene's effects block. Pictures come from Mendrel/Fx; a missing one is reported once by the
// texture loader and replaced by a plain shape drawn here, so every effect still plays.
#include "Scenes/LevelSceneEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Grid/CellType.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/Scene.h"
#include "Pools/ParticlePool.h"
#include "VFX/JuiceController.h"
#include "VFX/LightBallAnimator.h"
#include "VFX/RocketBeamVFX.h"
#include "VFX/TNTRingVFX.h"

namespace Match3::Scenes {
namespace {

using Platform::Color;
using Platform::EmitterTemplate;
using Platform::TextureRef;
using Grid::CellType;

// Bursts are sized for the usual board cell (a 9-column board on a portrait screen).
constexpr float Cell = 0.6f;
// Higher orders draw on top: particles over rings over beams. Flash and Embers use 59 and 61, one
// step under and over the chips, so keep a gap around this value.
constexpr int ParticleOrder = 60;
constexpr int RingOrder = 55;
constexpr int BeamOrder = 50;

// A disc of `colour` whose alpha falls from the centre to the rim; `hardness` 0 = all gradient.
TextureRef MakeDisc(int size, Color colour, float hardness) {
    auto texture = Platform::Texture::Create(size, size);
    // For size 64 the centre is 31.5, between the two middle pixels, which keeps the disc
    // symmetrical. The size must be above 1, because a centre of 0 would divide by zero below.
    const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // Pixels on or beyond the rim are left as Create made them. Stopping here also means a
            // hardness of 1 never reaches the division by 1 - hardness.
            if (r >= 1.0f) continue;
            const float fade = r <= hardness ? 1.0f : 1.0f - (r - hardness) / (1.0f - hardness);
            // Squaring the fade makes the edge softer: with hardness 0.2 and r = 0.6 the fade is
            // 0.5, so a quarter of the colour's alpha remains.
            texture->SetPixel(x, y, {colour.r, colour.g, colour.b, colour.a * fade * fade});
        }
    }
    texture->Apply();
    return texture;
}

// A bright ring at 86 % of the radius, fading to both sides.
TextureRef MakeRing(int size) {
    auto texture = Platform::Texture::Create(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // The band is 1 at r = 0.86 and falls to 0 at 0.72 and 1.0, so the ring ends exactly
            // at the texture's edge; r = 0.93 gives 0.5.
            const float band = std::max(0.0f, 1.0f - std::fabs(r - 0.86f) / 0.14f);
            if (band <= 0.0f) continue;
            // The colour runs from orange at the faint edges to pale yellow at the crest, with the
            // band itself as alpha.
            texture->SetPixel(x, y, {1.0f, 0.55f + 0.45f * band, 0.2f + 0.6f * band, band});
        }
    }
    texture->Apply();
    return texture;
}

// The fallback is a function rather than a texture, so the plain shape is drawn only when loading
// yields nothing.
TextureRef Picture(const std::string& path, const std::function<TextureRef()>& fallback) {
    if (auto texture = Platform::Texture::Load(path)) return texture;
    return fallback();
}

TextureRef FxPicture(const std::string& name, Color fallbackColour, float hardness = 0.3f) {
    // Capturing by reference works because Picture calls the fallback before it returns and never
    // stores it.
    return Picture("Mendrel/Fx/" + name, [&] { return MakeDisc(64, fallbackColour, hardness); });
}

// Base recipe for the chip-like bursts; callers change single fields on the returned copy. The
// count must be at least 2, or the lower bound of the burst turns negative.
Platform::ParticleSettings Chips(TextureRef texture, int count) {
    Platform::ParticleSettings s;
    s.duration = 0.1f;
    // The limit stays above the largest burst: a count of 6 emits 4 to 8 chips at time 0 with a
    // limit of 10.
    s.maxParticles = count + 4;
    s.bursts = {{0.0f, count - 2, count + 2}};
    s.startLifetime = {0.3f, 0.5f};
    // Speeds, sizes, radius and gravity are multiples of Cell, so the burst keeps its proportions
    // if Cell changes; here the speed range is 1.5 to 3.3.
    s.startSpeed = {2.5f * Cell, 5.5f * Cell};
    s.startSize = {0.16f * Cell, 0.28f * Cell};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-540.0f, 540.0f};
    s.shapeRadius = 0.2f * Cell;
    s.gravity = {0.0f, -14.0f * Cell};
    s.damping = 1.5f;
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.45f}};
    // The first two keys are equal, so the chips hold their colour for 60 % of their life and fade
    // out over the rest.
    s.colorOverLife.keys = {{0.0f, Color{}}, {0.6f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = std::move(texture);
    s.sortingOrder = ParticleOrder;
    return s;
}

// One soft additive flash under a burst, tinted.
EmitterTemplate Flash(TextureRef glow, Color tint, float size) {
    // Each range has equal ends, so the flash has no random variation: one still particle that
    // grows from 0.6 to 1.3 times `size` while it fades. Its 0.22 lifetime ends before the
    // shortest-lived chip at 0.3.
    EmitterTemplate flash;
    flash.name = "Flash";
    auto& s = flash.settings;
    s.duration = 0.1f;
    s.maxParticles = 1;
    s.bursts = {{0.0f, 1, 1}};
    s.startLifetime = {0.22f, 0.22f};
    s.startSpeed = {0.0f, 0.0f};
    s.startSize = {size, size};
    s.startColor = {tint, tint};
    s.sizeOverLife.keys = {{0.0f, 0.6f}, {1.0f, 1.3f}};
    s.colorOverLife.keys = {{0.0f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = std::move(glow);
    s.blend = Platform::BlendMode::Additive;
    s.sortingOrder = ParticleOrder - 1;
    return flash;
}

// A few slow glowing motes that linger after the sparks.
EmitterTemplate Embers(TextureRef glow, Color tint) {
    EmitterTemplate embers;
    embers.name = "Embers";
    auto& s = embers.settings;
    s.duration = 0.1f;
    s.maxParticles = 4;
    s.bursts = {{0.0f, 4, 4}};
    // Longer than the 0.25 to 0.45 of the power-up sparks they accompany, which is what lets them
    // linger.
    s.startLifetime = {0.4f, 0.6f};
    s.startSpeed = {0.5f * Cell, 1.5f * Cell};
    s.startSize = {0.25f * Cell, 0.35f * Cell};
    s.startColor = {tint, tint};
    s.gravity = {0.0f, 1.0f * Cell};  // they drift up
    s.colorOverLife.keys = {{0.0f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = std::move(glow);
    s.blend = Platform::BlendMode::Additive;
    s.sortingOrder = ParticleOrder + 1;
    return embers;
}

// Takes its arguments by value and moves them into a shared, const recipe, so several cell types
// can point at the same burst without one altering it for the others.
std::shared_ptr<const EmitterTemplate> Burst(std::string name, Platform::ParticleSettings settings,
                                             std::vector<EmitterTemplate> children = {}) {
    auto recipe = std::make_shared<EmitterTemplate>();
    recipe->name = std::move(name);
    recipe->settings = std::move(settings);
    recipe->children = std::move(children);
    return recipe;
}

VFX::JuiceController::BeamTemplate MakeBeamTemplate() {
    // Pictures are loaded once, here, and the returned function captures them by value. Each beam
    // it builds reuses these textures instead of loading them again.
    const TextureRef glow = Picture("Mendrel/Fx/BeamGlow", [] { return MakeDisc(128, {1.0f, 0.9f, 0.6f, 1.0f}, 0.2f); });
    const Color headColour{1.0f, 0.6f, 0.2f, 1.0f};
    const TextureRef left = FxPicture("RocketHeadLeft", headColour, 0.6f);
    const TextureRef right = FxPicture("RocketHeadRight", headColour, 0.6f);
    const TextureRef up = FxPicture("RocketHeadUp", headColour, 0.6f);
    const TextureRef down = FxPicture("RocketHeadDown", headColour, 0.6f);
    return [=](const std::shared_ptr<Platform::GameObject>& parent, float cellSize) {
        // The turn engine fires beams at scale 0.4: the heads are then about a cell long and the glow
        // about 0.8 of a cell thick.
        const auto headSprite = [cellSize](const TextureRef& texture) {
            // Dividing the width by 2.5 cells makes the head 2.5 cells wide at scale 1, hence one
            // cell at scale 0.4. The up and down heads are sized by their width too, not by their
            // height.
            return Platform::Sprite::Whole(texture, static_cast<float>(texture->Width()) / (2.5f * cellSize));
        };
        VFX::RocketBeamLook look;
        look.glow = Platform::Sprite::Whole(glow, static_cast<float>(glow->Width()));  // one world unit square
        look.left = headSprite(left);
        look.right = headSprite(right);
        look.up = headSprite(up);
        look.down = headSprite(down);
        look.glowThickness = 2.0f * cellSize;
        look.trailWidth = 0.35f * cellSize;
        look.trailTime = 0.12f;
        look.sortingOrder = BeamOrder;
        return VFX::RocketBeamVFX::Build(parent, look);
    };
}

VFX::JuiceController::RingTemplate MakeRingTemplate() {
    const TextureRef ring = Picture("Mendrel/Fx/TntRing", [] { return MakeRing(256); });
    return [=](const std::shared_ptr<Platform::GameObject>& parent, float cellSize) {
        // From scale 0.2 to 3 the ring ends five cells across.
        const float ppu = static_cast<float>(ring->Width()) * 3.0f / (5.0f * cellSize);
        // With a 256-pixel ring and a cell of 0.6, ppu is 256 x 3 / 3 = 256: one unit wide at
        // scale 1 and three units, or five cells, at scale 3.
        return VFX::TNTRingVFX::Build(parent, Platform::Sprite::Whole(ring, ppu), RingOrder);
    };
}

}  // namespace

BoardBurstTemplates MakeBoardBurstTemplates() {
    BoardBurstTemplates t;
    const TextureRef glow = Picture("Mendrel/Fx/Particles/Glow", [] { return MakeDisc(64, Color{}, 0.0f); });
    // The order of names, colours and `cube` slots must agree, because AddBoardEffects assigns
    // slots 0 to 3 to Red, Green, Blue and Yellow by position.
    const char* cubeNames[4] = {"ShardRed", "ShardGreen", "ShardBlue", "ShardYellow"};
    const Color cubeColours[4] = {
        {1.0f, 0.35f, 0.35f, 0.8f}, {0.4f, 1.0f, 0.45f, 0.8f}, {0.4f, 0.6f, 1.0f, 0.8f}, {1.0f, 0.9f, 0.35f, 0.8f}};
    // Drawing cost is the blended area, and a chain reaction pops dozens of tiles at once: bursts stay
    // at a few small chips, and only the rare ice burst has a (small) flash under it.
    for (int i = 0; i < 4; ++i) {
        const TextureRef shard = FxPicture(std::string("Particles/") + cubeNames[i], cubeColours[i], 0.7f);
        t.cube[i] = Burst(std::string(cubeNames[i]) + " burst", Chips(shard, 6));
    }
    // Works on its own copy of the settings: stronger gravity and a slower start than plain chips,
    // so the debris drops sooner. Every other field stays as Chips set it.
    auto heavy = [](Platform::ParticleSettings s) {
        s.gravity = {0.0f, -20.0f * Cell};
        s.startSpeed = {2.0f * Cell, 4.5f * Cell};
        return s;
    };
    t.box = Burst("Box burst", heavy(Chips(FxPicture("Particles/BoxSplinter", {0.7f, 0.45f, 0.2f, 1.0f}, 0.8f), 6)));
    t.stone = Burst("Stone burst", heavy(Chips(FxPicture("Particles/StoneChip", {0.75f, 0.72f, 0.8f, 1.0f}, 0.8f), 6)));
    t.vase = Burst("Vase burst", heavy(Chips(FxPicture("Particles/VaseShard", {0.85f, 0.45f, 0.3f, 1.0f}, 0.8f), 8)));
    auto ice = Chips(FxPicture("Particles/IceShard", {0.7f, 0.95f, 1.0f, 1.0f}, 0.7f), 8);
    ice.startLifetime = {0.3f, 0.5f};
    t.ice = Burst("Ice burst", ice, {Flash(glow, {0.6f, 0.95f, 1.0f, 0.7f}, 0.8f * Cell)});

    // Sparks start faster than chips but with twice the damping and weaker gravity, so they shoot
    // out and then hang instead of falling. A count of 12 emits 10 to 14 of them, plus four
    // embers.
    auto sparks = Chips(FxPicture("Particles/Spark", {1.0f, 0.85f, 0.4f, 1.0f}, 0.2f), 12);
    sparks.startSpeed = {4.0f * Cell, 9.0f * Cell};
    sparks.startSize = {0.15f * Cell, 0.3f * Cell};
    sparks.startLifetime = {0.25f, 0.45f};
    sparks.gravity = {0.0f, -4.0f * Cell};
    sparks.damping = 3.0f;
    sparks.blend = Platform::BlendMode::Additive;
    t.powerUp = Burst("Power-up sparks", sparks, {Embers(glow, {1.0f, 0.7f, 0.3f, 0.9f})});

    // Reuses the glow texture loaded above. The spin is turned off, since turning would not show
    // on a round glow.
    auto soft = Chips(glow, 6);
    soft.startColor = {{1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 0.9f, 0.6f, 0.8f}};
    soft.angularVelocity = {0.0f, 0.0f};
    t.fallback = Burst("Default burst", soft);
    return t;
}

void AddBoardEffects(Platform::Scene& scene) {
    auto root = scene.CreateObject("BoardEffects");

    // The pool reads its templates when it is created, so it is configured while inactive.
    auto poolObject = root->CreateChild("ParticlePool");
    poolObject->SetActive(false);
    auto pool = poolObject->AddComponent<Pools::ParticlePool>();
    const BoardBurstTemplates bursts = MakeBoardBurstTemplates();
    pool->SetDefaultTemplate(bursts.fallback);
    // Both vase types share one template, as do both ice types and all five power-ups, so a change
    // to one of those bursts shows on each type listed with it.
    pool->SetEntries({
        {CellType::Red, bursts.cube[0]},
        {CellType::Green, bursts.cube[1]},
        {CellType::Blue, bursts.cube[2]},
        {CellType::Yellow, bursts.cube[3]},
        {CellType::Box, bursts.box},
        {CellType::Stone, bursts.stone},
        {CellType::Vase1, bursts.vase},
        {CellType::Vase2, bursts.vase},
        {CellType::Ice1, bursts.ice},
        {CellType::Ice2, bursts.ice},
        {CellType::HorizontalRocket, bursts.powerUp},
        {CellType::VerticalRocket, bursts.powerUp},
        {CellType::TNT, bursts.powerUp},
        {CellType::LightBall, bursts.powerUp},
        {CellType::Lightning, bursts.powerUp},
    });
    // Must stay after SetDefaultTemplate and SetEntries; activating earlier would let the pool
    // read its templates before they are set.
    poolObject->SetActive(true);

    auto juice = root->CreateChild("JuiceController")->AddComponent<VFX::JuiceController>();
    // Building the templates here loads their pictures together with the scene rather than when
    // the first rocket or TNT goes off.
    juice->SetRocketBeamTemplate(MakeBeamTemplate());
    juice->SetTNTRingTemplate(MakeRingTemplate());

    root->CreateChild("LightBallAnimator")->AddComponent<VFX::LightBallAnimator>();
}

}  // namespace Match3::Scenes
