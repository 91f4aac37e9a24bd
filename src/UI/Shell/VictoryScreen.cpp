// The victory screen's layout, its stars, their burst and the counting reward.
#include "UI/Shell/VictoryScreen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Core/TransitionManager.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Economy/Catalogue.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Particles/ScreenParticles.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/System/Random.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "UI/Kit/Column.h"
#include "UI/Kit/MenuKit.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {
namespace {

using Economy::Catalogue;
using Platform::Color;
using Platform::EmitterTemplate;
using Platform::GameObject;

// The panel's rows top to bottom in reference units: the title's two lines, the stars, the reward
// lines (three or four), the unsaved-win line when it shows, and the two buttons as one group. They
// fill the band between RowsTop and RowsBottom of the panel with even gaps.
constexpr float TitleRow = 190.0f;
constexpr float StarsRow = 240.0f;
constexpr float RewardLine = 50.0f;
constexpr float UnsavedRow = 90.0f;
constexpr float ButtonHeight = 140.0f;
constexpr float ButtonGap = 60.0f;
// Two 140-unit buttons and the 60-unit gap between them make 340 units, entered as a single row so
// that the even spacing cannot pull the buttons apart.
constexpr float ButtonsRow = 2.0f * ButtonHeight + ButtonGap;
constexpr float RowsTop = 0.87f;
constexpr float RowsBottom = 0.14f;
// The stars' places across the panel and their sizes.
constexpr std::array<std::pair<float, float>, 3> StarPlaces{{{0.3f, 190.0f}, {0.5f, 240.0f}, {0.7f, 190.0f}}};
// Names the bursts' stream for the process seed.
constexpr std::uint64_t BurstSalt = 0x56494354525931ull;

// Scales in double and rounds half away from zero: a value of 25 at progress 0.5 gives 12.5 and
// shows 13, while progress 1 gives the value itself.
std::string Count(int value, float progress) {
    const double shown = std::round(static_cast<double>(value) * static_cast<double>(progress));
    return std::to_string(static_cast<long long>(shown));
}

Platform::TextureRef FxTexture(const char* name) { return Platform::Texture::Load(std::string("Mendrel/Fx/Particles/") + name); }

EmitterTemplate Sparks(int count, float speed, float size) {
    EmitterTemplate sparks;
    sparks.name = "Sparks";
    auto& s = sparks.settings;
    s.duration = 0.1f;
    s.maxParticles = count;
    // Equal lower and upper counts make the burst exactly `count` sparks, which is also the cap
    // set in `maxParticles`.
    s.bursts = {{0.0f, count, count}};
    s.startLifetime = {0.3f, 0.55f};
    s.startSpeed = {speed * 0.45f, speed};
    s.startSize = {size * 0.6f, size};
    s.startColor = {Color{1.0f, 0.95f, 0.7f, 1.0f}, Color{1.0f, 0.8f, 0.3f, 1.0f}};
    s.damping = 2.0f;
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    // The tint holds for the first 60 percent of a spark's life, then its alpha runs down to zero
    // so that it does not vanish abruptly.
    s.colorOverLife.keys = {{0.0f, Color{}}, {0.6f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = FxTexture("Spark");
    s.blend = Platform::BlendMode::Additive;
    return sparks;
}

// A single motionless particle that grows from 0.5 to 1.4 times `size` while it fades: a size of
// 300 runs from 150 to 420. Its lifetime range has equal ends, so it lasts exactly `seconds`.
EmitterTemplate Flash(float size, float seconds) {
    EmitterTemplate flash;
    flash.name = "Flash";
    auto& s = flash.settings;
    s.duration = 0.1f;
    s.maxParticles = 1;
    s.bursts = {{0.0f, 1, 1}};
    s.startLifetime = {seconds, seconds};
    s.startSpeed = {0.0f, 0.0f};
    s.startSize = {size, size};
    s.startColor = {Color{1.0f, 0.85f, 0.4f, 0.8f}, Color{1.0f, 0.85f, 0.4f, 0.8f}};
    s.sizeOverLife.keys = {{0.0f, 0.5f}, {1.0f, 1.4f}};
    s.colorOverLife.keys = {{0.0f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = FxTexture("Glow");
    s.blend = Platform::BlendMode::Additive;
    return flash;
}

// Little gold stars thrown up over the row, falling back as they spin and fade.
EmitterTemplate Confetti() {
    // The cap of 40 particles equals the burst's upper count, so raising one needs the other
    // raised too or the burst is cut short.
    EmitterTemplate confetti;
    confetti.name = "Victory burst";
    auto& s = confetti.settings;
    s.duration = 0.1f;
    s.maxParticles = 40;
    s.bursts = {{0.0f, 34, 40}};
    // The upper lifetime is the header's constant because SettleSeconds is computed from it. The
    // children live at most 0.4 and 0.55 seconds, so these stars are the last thing to disappear.
    s.startLifetime = {0.8f, VictoryScreen::BurstSeconds};
    s.startSpeed = {520.0f, 1150.0f};
    s.startSize = {30.0f, 58.0f};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-400.0f, 400.0f};
    s.startColor = {Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 0.9f, 0.6f, 1.0f}};
    s.shapeRadius = 90.0f;
    s.directionAngle = 90.0f;
    s.spreadAngle = 300.0f;
    s.gravity = {0.0f, -1500.0f};
    s.damping = 1.1f;
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.6f}};
    s.colorOverLife.keys = {{0.0f, Color{}}, {0.7f, Color{}}, {1.0f, Color{1.0f, 1.0f, 1.0f, 0.0f}}};
    s.texture = Platform::Texture::Load("Mendrel/Star");
    confetti.children = {Flash(720.0f, 0.4f), Sparks(26, 1500.0f, 30.0f)};
    return confetti;
}

// A star's landing: a puff of sparks and a soft flash.
EmitterTemplate Landing() {
    // The sparks are the root effect and the flash is attached as a child, so one Play call starts
    // both.
    EmitterTemplate landing = Sparks(10, 600.0f, 24.0f);
    landing.name = "Star landing";
    landing.children = {Flash(300.0f, 0.25f)};
    return landing;
}

}  // namespace

std::string VictoryScreen::RewardText(float progress, int streak, bool super) {
    // The number of lines must agree with the row height reserved in Build: two count lines plus
    // one line when `super` is set (three), or plus two lines otherwise (four). A line added here
    // needs that height changed as well.
    return "+" + Count(Catalogue::WinStars, progress) + " YILDIZ     +" + Count(Catalogue::WinBonus, progress) +
           " ELMAS\nGalibiyet serisi: " + Count(streak, progress) + " / 10\n" +
           (super ? "SUPER KURE ETKIN: IKI RENK TEMIZLER"
                  : "10 galibiyet: Super Kure\n1 / 2 / 3 seri: baslangic guclendiricileri");
}

void VictoryScreen::Build(const std::shared_ptr<GameObject>& panel, int completed) {
    // Read once and passed on, so the height reserved for the reward row and the text counted up
    // in it rest on the same answer.
    const bool super = Data::MendrelRewards::SuperActive();
    // A guest's win lives in the preference file only; a refused save must not pass for a kept one.
    const bool unsaved = Wallet::Current().Unsaved();
    // Heights go in from top to bottom, and the centres below are read back in the same order.
    // With four reward lines the third entry is 200 units, with three it is 150.
    std::vector<float> heights{TitleRow, StarsRow, RewardLine * (super ? 3.0f : 4.0f)};
    if (unsaved) heights.push_back(UnsavedRow);
    heights.push_back(ButtonsRow);
    const std::vector<float> rows = ColumnCentres(heights, RowsTop, RowsBottom, GameShell::DialogSize.y);
    std::size_t row = 0;
    const float titleY = rows[row++];
    // Each read advances `row`, so these lines must keep the order in which the heights were
    // pushed. The unsaved row is read only if it was pushed, which leaves `row` on the button
    // group in both cases.
    const float starsY = rows[row++];
    const float rewardY = rows[row++];
    const float unsavedY = unsaved ? rows[row++] : 0.0f;
    // Half the distance between the two button centres, as a fraction of the panel's height: (140
    // + 60) / 2 is 100 units, so the centres lie 200 units apart and 60 units stay free between
    // the buttons.
    const float buttonStep = (ButtonHeight + ButtonGap) / 2.0f / GameShell::DialogSize.y;
    const float nextY = rows[row] + buttonStep;
    const float homeY = rows[row] - buttonStep;

    Text(panel, "BOLUM " + std::to_string(completed) + "\nTAMAMLANDI!", titleY, 70.0f, Gold, 270.0f);
    // The lines keep inside the panel's frame.
    const auto inside = [](const std::shared_ptr<Platform::TextLabel>& label, float height) {
        // The width is the panel's less one inner margin on each side; only the height differs
        // between the labels.
        label->Object().GetComponent<Platform::RectTransform>()->SetSizeDelta(
            {GameShell::DialogSize.x - 2.0f * GameShell::InnerMargin, height});
        return label;
    };
    const int streak = Data::MendrelRewards::Streak();
    // The label starts with the counts at zero, the same text the count-up yields at progress 0,
    // so nothing jumps while its delay runs.
    CountUp(inside(Text(panel, RewardText(0.0f, streak, super), rewardY, 38.0f, White, 300.0f), 300.0f), streak, super);
    if (unsaved) {
        inside(Text(panel, GameShell::UnsavedText, unsavedY, 32.0f, Color{1.0f, 0.55f, 0.45f, 1.0f}, 90.0f), 90.0f);
    }

    constexpr int LastLevel = GameShell::LastLevel;
    const std::string next = completed >= LastLevel
                                 ? std::to_string(LastLevel) + " BOLUM TAMAMLANDI"
                                 : "SIRADAKI: BOLUM " + std::to_string(Data::SaveSystem::GetCurrentLevel());
    Btn(panel, next, nextY, Guard([this, completed] {
            Platform::Engine& engine = Frame().GetEngine();
            // The level check comes first, so Begin is not called after the last level. If Begin
            // returns false, the button leads to the main scene instead of the next level.
            if (completed < LastLevel && Data::MendrelEconomy::Begin()) {
                Core::TransitionManager::LoadLevelScene(engine);
            } else {
                Core::TransitionManager::LoadMainScene(engine);
            }
        }));
    // The next level is the victory's primary action; the way home is quieter.
    MenuKit::Quiet(*Btn(panel, "ANA MENU", homeY,
                        Guard([this] { Core::TransitionManager::LoadMainScene(Frame().GetEngine()); })));
    AddStars(panel, starsY);
}

void VictoryScreen::AddStars(const std::shared_ptr<GameObject>& panel, float y) {
    const auto picture = Platform::Sprite::Load("Mendrel/Star");
    // Without the star picture the screen shows no stars and no bursts; the text and buttons do
    // not depend on it.
    if (!picture) return;
    // The bursts draw over the whole shell canvas, on the dialog's backdrop so they go with it.
    auto layerObject = panel->GetTransform().Parent()->CreateChild("Victory bursts");
    auto layer = layerObject->AddComponent<Platform::ScreenParticles>();
    layer->SetSortOrder(GameShell::SortOrder + 1);
    // The landing callbacks hold the layer weakly, so a pending flight does not keep it alive once
    // the dialog is gone.
    const std::weak_ptr<Platform::ScreenParticles> bursts = layer;
    // This element gets no picture; it only marks the area whose centre the last burst uses.
    const auto row = MenuKit::Rect("Victory stars", panel, {0.5f, y}, {GameShell::DialogSize.x * 0.6f, StarsRow});

    // Each star flies in from above and small to its place, on real time, and lands with a puff; the
    // last one's landing bursts over the whole row.
    auto& tweens = Frame().GetEngine().Tweens();
    for (std::size_t i = 0; i < StarPlaces.size(); ++i) {
        const auto [x, size] = StarPlaces[i];
        auto star = MenuKit::Rect("Victory star", panel, {x, y}, {size, size});
        auto image = star->AddComponent<Platform::Image>();
        image->SetSprite(picture);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        // Scale zero keeps the star out of sight until its delay has passed; otherwise it would
        // hang above its place, waiting.
        star->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        const auto rect = star->GetComponent<Platform::RectTransform>();
        // The rect is anchored at the star's final place, so the offset is pure rise: it starts at
        // 260 and the flight brings it to 0.
        rect->SetAnchoredPosition({0.0f, StarFlight});
        // The delays are 0.1, 0.3 and 0.5 seconds, so with a flight of 0.35 the stars land at
        // 0.45, 0.65 and 0.85.
        const float delay = StarDelay + StarStep * static_cast<float>(i);
        // OutBack overshoots full size and settles back, which gives the landing its bounce.
        tweens.Scale(star->weak_from_this(), 1.0f, StarSeconds)->SetEase(Platform::Ease::OutBack).SetDelay(delay).SetUnscaled();
        // The getter and setter below use this bare pointer without a check of their own. They
        // depend on the tween being bound to `rect` as its target and not running beyond its life.
        Platform::RectTransform* place = rect.get();
        // For the third star (i = 2) the burst is placed on the row, for the others on the star
        // itself.
        const std::weak_ptr<GameObject> landing = i + 1 == StarPlaces.size() ? row : star;
        tweens
            .To<float>(rect, [place] { return place->Placement().anchoredPosition.y; },
                       [place](float rise) { place->SetAnchoredPosition({0.0f, rise}); }, 0.0f, StarSeconds)
            ->SetEase(Platform::Ease::OutQuad)
            .SetDelay(delay)
            .SetUnscaled()
            .OnComplete([bursts, landing, i] { Burst(bursts, landing, i); });
    }
}

void VictoryScreen::CountUp(const std::shared_ptr<Platform::TextLabel>& label, int streak, bool super) {
    // Getter and setter share this value on the heap, because the tween outlives this call. It
    // starts at 0.45 seconds and runs for 0.55, so the counts reach their final values at 1.0
    // second, just after the last star lands.
    auto progress = std::make_shared<float>(0.0f);
    const std::weak_ptr<Platform::TextLabel> weak = label;
    Frame()
        .GetEngine()
        .Tweens()
        .To<float>(label, [progress] { return *progress; },
                   [progress, weak, streak, super](float value) {
                       *progress = value;
                       const auto text = weak.lock();
                       if (!text) return;
                       // Only a changed count makes a new picture of the lines.
                       if (std::string lines = RewardText(value, streak, super); lines != text->Text()) {
                           text->SetText(std::move(lines));
                       }
                   },
                   1.0f, CountSeconds)
        ->SetEase(Platform::Ease::OutQuad)
        .SetDelay(CountDelay)
        .SetUnscaled();
}

void VictoryScreen::Burst(const std::weak_ptr<Platform::ScreenParticles>& layer, const std::weak_ptr<GameObject>& at,
                          std::size_t star) {
    const auto particles = layer.lock();
    const auto element = at.lock();
    // Expired pointers and objects that are still referenced but already destroyed both end here,
    // so a dialog closed in mid-flight simply gets no burst.
    if (!particles || !particles->IsAlive() || !element || !element->IsAlive()) return;
    const Platform::Graphics& graphics = particles->GetEngine().GetGraphics();
    const auto placed = Platform::Canvas::Locate(
        *element, {static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())});
    // Written as a negated comparison so that a NaN scale is rejected together with zero and
    // negative ones; the scale is a divisor below.
    if (!placed || !(placed->scale > 0.0f)) return;
    particles->SetUnitPixels(placed->scale);
    // The located rectangle is in pixels, while the particles are placed in canvas units. With x =
    // 400, width = 200 and a scale of 2, the centre is (400 + 100) / 2 = 250 units.
    const Platform::Vec2 centre{(placed->rect.x + placed->rect.width * 0.5f) / placed->scale,
                                (placed->rect.y + placed->rect.height * 0.5f) / placed->scale};
    const bool last = star + 1 == StarPlaces.size();
    // Adding the star's index gives each of the three bursts its own seed, so the two small
    // landings do not repeat the same pattern.
    particles->Play(last ? Confetti() : Landing(), centre, Platform::Random::SeedFor(BurstSalt + star));
}

}  // namespace Match3::UI
