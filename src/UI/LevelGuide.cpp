// The guide's start, messages and hints.
#include "UI/LevelGuide.h"

#include <cmath>
#include <cstdint>

#include "Core/BoardView.h"
#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Data/SaveSystem.h"
#include "GameLogic/BoardController.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/System/Random.h"
#include "UI/EconomyOverlay.h"
#include "UI/ModernHud.h"
#include "UI/ShellLink.h"

namespace Match3::UI {
namespace {

// Names the glows' stream for the process seed.
constexpr std::uint64_t GlowSalt = 0x48494E54474C4Full;

}  // namespace

// The limits are tested from the lowest up, so the first match decides: level 5 fails the first
// test and takes the second tip, level 9 and above fall through to the last. Zero or a negative
// number gets the first tip. A new tier must keep this ascending order.
std::string LevelGuide::Intro(int n) {
    if (n <= 2) return "Kutularin yaninda eslestir ve hedefleri temizle.";
    if (n <= 5) return "Vazolar iki darbe ister. Guclendiricileri birlestir.";
    if (n <= 8) return "Kayalari roket, bomba veya yildirimla kir.";
    return "Buz iki darbe ister. Hedefleri hamle bitmeden temizle.";
}

std::string LevelGuide::IntroLine(int n) { return ModernHud::LevelText(n) + "  |  " + Intro(n); }

double LevelGuide::Now() const { return GetEngine().GetTime().RealTime(); }

// Outside the level scene this returns before any lookup, so `message` stays empty and Update does
// nothing.
void LevelGuide::Start() {
    if (GetEngine().ActiveScene().Name() != Core::TransitionManager::LevelSceneName) return;
    board = GetEngine().FindFirst<GameLogic::BoardController>();
    view = Core::ServiceLocator::FindAlive<Core::IGridView>();
    // The first look now, then once a frame: the overlay may build its line a little later.
    if (FindLine()) return;
    // The look just made counts as the first, so the count starts at 1. With OverlayChecks at 8
    // the routine looks seven more times: the seventh miss raises the count to 8, which is no
    // longer below the limit, and the routine ends. The count lives behind a shared pointer
    // because the lambda cannot change its own captured copies.
    auto checks = std::make_shared<int>(1);
    GetEngine().StartRoutine(Handle<LevelGuide>(), [self = Handle<LevelGuide>(), checks] {
        const auto guide = self.lock();
        if (!guide || !guide->IsAlive()) return false;
        if (guide->FindLine()) return false;
        return ++*checks < OverlayChecks;
    });
}

// Success needs both an overlay and its guidance line. `message` is set before Begin because
// Begin's introduction is written through it.
bool LevelGuide::FindLine() {
    const auto overlay = EconomyOverlay::Current();
    const auto line = overlay ? overlay->GuidanceText() : nullptr;
    if (!line) return false;
    message = line;
    Begin();
    return true;
}

// Reached only from a successful look, after which the looking stops, so the events are subscribed
// to once. The first hint can come no sooner than 8 seconds from here, after the 7-second
// introduction has run out.
void LevelGuide::Begin() {
    idleUntil = Now() + FirstIdleSeconds;
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Reshuffled));
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Won));
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Lost));
    // Seeds the movement check, so the first Update does not measure a jump from the zero position
    // and take it for activity.
    lastPointer = GetEngine().GetInput().PointerPosition();
    Toast(IntroLine(Core::LevelSceneCoordinator::PlayedLevel(GetEngine())), IntroSeconds);
}

void LevelGuide::OnDestroy() { subscriptions.Reset(); }

// A new toast replaces the previous text and its deadline; nothing is queued. `ownedMessage` keeps
// what was written so that Update can tell later whether the line still holds the guide's own
// words.
void LevelGuide::Toast(const std::string& value, double seconds) {
    if (auto line = message.lock()) line->SetText(value);
    ownedMessage = value;
    toastUntil = Now() + seconds;
}

void LevelGuide::Reshuffled(const Core::BoardReshuffledEvent&) {
    Toast(ReshuffleText, ReshuffleSeconds);
    // The player needs time to read the new board, so the wait for a hint starts over.
    idleUntil = Now() + IdleSeconds;
}

void LevelGuide::Won(const Core::GameWonEvent&) {
    // `ownedMessage` is left alone on purpose: the empty line no longer equals it, so Update does
    // not bring the standing line back over a finished level.
    if (auto line = message.lock()) line->SetText("");
}

void LevelGuide::Lost(const Core::GameLostEvent&) {
    // An armed booster outlives the loss (five more moves may follow): its line stays.
    const auto overlay = EconomyOverlay::Current();
    if (overlay && overlay->PendingBooster()) return;
    if (auto line = message.lock()) line->SetText("");
}

void LevelGuide::Update() {
    const auto line = message.lock();
    if (!line) return;
    const double now = Now();
    const bool blocked = EconomyOverlay::BlockBoard();
    const bool shown = !ShellLink::Blocked() && !blocked;
    if (line->Enabled() != shown) line->SetEnabled(shown);
    // Only its own text gives way to the standing line.
    if (now > toastUntil && line->Text() == ownedMessage && ownedMessage != StandingLine) {
        // Recording the standing line as owned makes the test above fail from the next frame on,
        // so the label is not rewritten every frame.
        line->SetText(StandingLine);
        ownedMessage = StandingLine;
    }

    const Platform::Input& input = GetEngine().GetInput();
    const Platform::Vec2 p = input.PointerPosition();
    const float dx = p.x - lastPointer.x;
    const float dy = p.y - lastPointer.y;
    // The threshold is a squared distance: a move of 3 by 0 pixels gives 9 and does not count, 3
    // by 1 gives 10 and does. A held pointer pushes the deadline on each frame, so the 7 seconds
    // run from its release.
    if (input.PointerHeld() || dx * dx + dy * dy > MoveThreshold) idleUntil = now + IdleSeconds;
    // A touch puts out the glow at once: the cubes may move under it.
    if (input.PointerHeld()) {
        for (const auto& weak : glows) {
            if (const auto glow = weak.lock(); glow && glow->IsAlive() && glow->HasLiveParticles()) glow->Clear();
        }
    }
    lastPointer = p;

    const auto overlay = EconomyOverlay::Current();
    // A hint would overwrite the booster's line. This comes after the activity check, so the idle
    // time is still tracked while a booster is armed.
    if (overlay && overlay->PendingBooster()) return;
    // Two clocks must both run out: activity moves `idleUntil`, while `nextHint` spaces hints 5
    // seconds apart for a player who stays idle.
    if (now < idleUntil || now < nextHint || blocked) return;
    const auto controller = board.lock();
    const auto grid = view.lock();
    Grid::CellPos from;
    Grid::CellPos to;
    // Suggest comes after the idle check, so a move is sought only on a settled board, and it
    // fills `from` and `to`. A failure leaves `nextHint` unchanged, so the next frame tries again.
    if (!controller || !controller->IsAlive() || !controller->IsIdle() || !controller->Suggest(from, to) || !grid) return;
    if (auto tile = grid->GetTileView(from.y, from.x)) tile->AnimateHint();
    Glow(0, from, *grid);
    // Equal cells mean a move made by tapping one tile: it gets a single glow and the tap text
    // instead of the swap text.
    if (!(to == from)) {
        if (auto tile = grid->GetTileView(to.y, to.x)) tile->AnimateHint();
        Glow(1, to, *grid);
    }
    Toast(from == to ? TapHint : SwapHint, HintSeconds);
    nextHint = now + HintEvery;
}

// Emitters are built on first use and then reused, slot 0 for the move's first cell and slot 1 for
// its second. The slots hold weak references, so an emitter that is gone is simply built again.
void LevelGuide::Glow(std::size_t index, Grid::CellPos cell, const Core::IGridView& grid) {
    if (glows.size() <= index) glows.resize(index + 1);
    auto emitter = glows[index].lock();
    if (!emitter || !emitter->IsAlive()) {
        const Platform::Vec3 a = grid.GridToWorld(0, 0);
        const Platform::Vec3 b = grid.GridToWorld(0, 1);
        // The distance between two neighbouring cells gives the cell size, so the glow follows the
        // board's scale: cells 0.8 units apart give 0.8 × 1.35 = 1.08.
        const float size = std::hypot(b.x - a.x, b.y - a.y) * GlowCells;
        Platform::EmitterTemplate light;
        light.name = "Hint glow";
        auto& s = light.settings;
        // One burst of one particle with no speed: a single still light that lives for
        // GlowSeconds, not a spray.
        s.duration = 0.05f;
        s.maxParticles = 1;
        s.bursts = {{0.0f, 1, 1}};
        s.startLifetime = {GlowSeconds, GlowSeconds};
        s.startSpeed = {0.0f, 0.0f};
        s.startSize = {size, size};
        const Platform::Color gold{1.0f, 0.9f, 0.55f, 0.8f};
        s.startColor = {gold, gold};
        // Lit at once, then two swells, fading out at the end.
        s.colorOverLife.keys = {{0.0f, Platform::Color{1, 1, 1, 0.7f}}, {0.12f, Platform::Color{}},
                                {0.45f, Platform::Color{1, 1, 1, 0.35f}}, {0.7f, Platform::Color{}},
                                {1.0f, Platform::Color{1, 1, 1, 0}}};
        s.sizeOverLife.keys = {{0.0f, 0.9f}, {0.12f, 1.0f}, {0.45f, 0.9f}, {0.7f, 1.0f}, {1.0f, 0.85f}};
        s.texture = Platform::Texture::Load("Mendrel/Fx/Particles/Glow");
        s.blend = Platform::BlendMode::Additive;
        s.sortingOrder = GlowOrder;
        emitter = Platform::ParticleEmitter::Instantiate(light, Object().shared_from_this(),
                                                         Platform::Random::SeedFor(GlowSalt + index));
        glows[index] = emitter;
    }
    // The grid takes y before x, the reverse of CellPos's usual reading. The emitter is moved
    // before it plays, since a reused one still stands on its last cell.
    emitter->GetTransform().SetPosition(grid.GridToWorld(cell.y, cell.x));
    emitter->Play();
}

}  // namespace Match3::UI
