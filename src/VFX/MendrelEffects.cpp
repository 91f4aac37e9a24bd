// The line pool, the four effect routines and the event handlers that start them.
#include "VFX/MendrelEffects.h"

#include <cmath>
#include <numbers>

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "PowerUps/Strategies/LightningStrategy.h"

namespace Match3::VFX {

using Platform::Color;
using Platform::LineRenderer;
using Platform::Vec3;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int RingPoints = 40;
constexpr int ArcPoints = 14;
constexpr float StreakSeconds = 0.35f;
constexpr float ArcSeconds = 0.45f;
constexpr float CreationDelay = 0.16f;

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Cyan{0.0f, 1.0f, 1.0f, 1.0f};

// Past the end of an effect the last frame is drawn fully faded, never with negative widths.
float Fade(float u) { return std::max(0.0f, 1.0f - u); }

Color WithAlpha(Color colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

// Types without a case of their own share the amber default, so a cell type added later still gets
// a visible ring.
Color PopColour(Grid::CellType type) {
    switch (type) {
        case Grid::CellType::Red: return {1.0f, 0.35f, 0.5f, 1.0f};
        case Grid::CellType::Green: return {0.5f, 1.0f, 0.2f, 1.0f};
        case Grid::CellType::Blue: return {0.0f, 1.0f, 1.0f, 1.0f};
        default: return {1.0f, 0.8f, 0.15f, 1.0f};
    }
}

}  // namespace

void MendrelEffects::Start() {
    auto shader = Platform::Shader::Find("Sprite/Unlit");
    // A missing first shader falls back to the second. With neither, `material` stays null and
    // Rent() refuses every line: the handlers still run, but nothing is drawn.
    if (!shader) shader = Platform::Shader::Find("Sprite/Default");
    if (shader) material = std::make_shared<Platform::Material>(shader);

    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelEffects::Created));
    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelEffects::Ready));
    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelEffects::Pop));
    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelEffects::Power));

    // The level may have become ready before this component started.
    auto registeredView = Core::ServiceLocator::FindAlive<Core::IGridView>();
    auto registeredModel = Core::ServiceLocator::FindAlive<Grid::GridModel>();
    // View and model are taken only as a pair, because the lightning arcs need both. If either is
    // absent here, both stay as they are until Ready() delivers them.
    if (registeredView && registeredModel) {
        view = registeredView;
        model = registeredModel;
    }
}

void MendrelEffects::OnDestroy() {
    // Handlers go first, so no event can start an effect during teardown. Clearing the material
    // then makes Rent() return null for a routine that has yet to take its line.
    subscriptions.Reset();
    // The lines go with this component's scene node.
    material.reset();
}

std::shared_ptr<LineRenderer> MendrelEffects::Rent() {
    // The cap counts lines in use, not lines created: with 28 active the next request gets null,
    // and Animate() drops that effect instead of queueing it.
    if (!material || active > MaxActive - 1) return nullptr;
    std::shared_ptr<LineRenderer> line;
    // The pool holds weak references, so an entry may have died with its node. Dead entries are
    // discarded until a live one turns up or the pool is empty, and only then is a new line built.
    while (!line && !pool.empty()) {
        line = pool.front().lock();
        pool.pop_front();
    }
    if (!line) {
        auto node = Object().CreateChild("Spark trail");
        line = node->AddComponent<LineRenderer>();
        line->SetMaterial(material);
        line->SetSortingOrder(80);
        line->SetUseWorldSpace(true);
        line->SetCapVertices(3);
        all.push_back(line);
    }
    line->Object().SetActive(true);
    ++active;
    return line;
}

// Must be called exactly once for each successful Rent(): a second call would lower `active` twice
// and put the same line in the pool twice, so two effects would draw on it.
void MendrelEffects::Return(const std::shared_ptr<LineRenderer>& line) {
    line->Object().SetActive(false);
    --active;
    pool.push_back(line);
}

float MendrelEffects::GameDelta() const { return GetEngine().GetTime().DeltaTime(); }

void MendrelEffects::Launch(std::function<bool()> routine) {
    // The first step runs inside this call, so an effect is drawn in the frame of its event. A
    // routine that returns false at once never reaches the engine; the others are registered with
    // a weak reference to this component.
    if (routine()) GetEngine().StartRoutine(weak_from_this(), std::move(routine));
}

void MendrelEffects::Animate(float duration, Draw draw, std::function<void()> onEnd) {
    // The engine may copy a routine between frames, so its progress lives outside the callable.
    struct Progress {
        std::weak_ptr<LineRenderer> line;
        bool rented = false;
        float t = 0.0f;
    };
    auto progress = std::make_shared<Progress>();
    Launch([this, duration, draw = std::move(draw), onEnd = std::move(onEnd), progress] {
        if (!IsAlive()) return false;
        // Renting waits for the first step and happens once. The flag is separate from the weak
        // pointer so that a line lost midway ends the effect instead of renting another.
        if (!progress->rented) {
            auto fresh = Rent();
            if (!fresh) return false;
            progress->line = fresh;
            progress->rented = true;
        }
        auto current = progress->line.lock();
        if (!current || !current->IsAlive()) return false;
        // Checked before the time advances, so the step that passes `duration` is still drawn and
        // the line is given back one step later. With a duration of 0.25 and steps of 0.1, draws
        // happen at 0.1, 0.2 and 0.3, which is why Fade() clamps.
        if (progress->t >= duration) {
            Return(current);
            // Runs after Return(), so a follow-up effect can reuse the line just freed even when
            // the cap had been reached.
            if (onEnd) onEnd();
            return false;
        }
        // Game time, so the effects stand still while the game is paused.
        progress->t += GameDelta();
        draw(*current, progress->t);
        return true;
    });
}

void MendrelEffects::Ring(Vec3 p, Color colour, float radius, float duration) {
    Animate(duration, [p, colour, radius, duration](LineRenderer& line, float t) {
        // Progress runs from 0 to about 1. For radius 0.5 and duration 0.24, t = 0.12 gives u =
        // 0.5: a circle of radius 0.25, width 0.055 and half alpha.
        const float u = t / duration;
        // A pooled line keeps the settings of its last effect, so each draw function sets loop,
        // point count, widths and colour again.
        line.SetLoop(true);
        line.SetPositionCount(RingPoints);
        for (int k = 0; k < RingPoints; ++k) {
            // Forty points lie 9 degrees apart, the last at 351; the loop setting closes the gap
            // back to the first.
            const float angle = 2.0f * Pi * static_cast<float>(k) / static_cast<float>(RingPoints);
            line.SetPosition(k, {p.x + u * radius * std::cos(angle), p.y + u * radius * std::sin(angle),
                                 p.z - 0.15f * radius * u});
        }
        line.SetWidth(Fade(u) * 0.11f);
        line.SetColor(WithAlpha(colour, Fade(u)));
    });
}

void MendrelEffects::Streak(Vec3 p, Vec3 dir, Color colour) {
    Animate(StreakSeconds, [p, dir, colour](LineRenderer& line, float t) {
        const float u = t / StreakSeconds;
        line.SetLoop(false);
        line.SetPositionCount(2);
        // A dash 0.3 long slides outwards for a unit `dir`: it spans 0.3 to 0.6 from `p` at u = 0
        // and 2.3 to 2.6 at u = 1. The inner end carries the width and the outer end tapers to
        // nothing.
        line.SetPosition(0, p + dir * (2.0f * u + 0.3f));
        line.SetPosition(1, p + dir * (2.0f * u + 0.6f));
        line.SetStartWidth(Fade(u) * 0.12f);
        line.SetEndWidth(0.0f);
        line.SetColor(WithAlpha(colour, Fade(u)));
    });
}

void MendrelEffects::Arc(Vec3 from, Vec3 to) {
    Animate(
        ArcSeconds,
        [from, to](LineRenderer& line, float t) {
            line.SetLoop(false);
            line.SetPositionCount(ArcPoints);
            line.SetStartWidth(0.13f);
            line.SetEndWidth(0.025f);
            line.SetColor({0.3f, 1.0f, 1.0f, Fade(t / ArcSeconds)});
            for (int i = 0; i < ArcPoints; ++i) {
                // Dividing by ArcPoints - 1 puts point 0 on `from` and point 13 exactly on `to`.
                Vec3 point = Platform::Lerp(from, to, static_cast<float>(i) / static_cast<float>(ArcPoints - 1));
                // The inner points crackle; both ends stay put.
                if (i > 0 && i < ArcPoints - 1) {
                    const auto fi = static_cast<float>(i);
                    // The offset depends only on time and index, so the flicker needs no random
                    // source or stored state. The index term shifts neighbours out of phase, and
                    // no point strays more than 0.18 on either axis.
                    point.x += 0.18f * std::sin(90.0f * t + 21.0f * fi);
                    point.y += 0.18f * std::cos(75.0f * t + 14.0f * fi);
                }
                line.SetPosition(i, point);
            }
        },
        [this, to] { Ring(to, Cyan, 1.0f, 0.3f); });
}

void MendrelEffects::Creation(Vec3 p) {
    auto waited = std::make_shared<float>(-1.0f);  // below 0: the first step, which only starts the wait
    // No line is rented while waiting, so the delay takes nothing from the cap. The burst then
    // asks for nine lines, the ring first, so a short supply costs streaks before the ring.
    Launch([this, p, waited] {
        if (!IsAlive()) return false;
        if (*waited < 0.0f) {
            *waited = 0.0f;
            return true;
        }
        *waited += GameDelta();
        if (*waited < CreationDelay) return true;
        Ring(p, White, 0.8f, 0.25f);
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * Pi / 4.0f;
            Streak(p, {std::cos(angle), std::sin(angle), 0.0f}, {1.0f, 0.85f, 0.25f, 1.0f});
        }
        return false;
    });
}

void MendrelEffects::Created(const Core::PowerUpCreatedEvent& e) { Creation(e.WorldPos); }

void MendrelEffects::Ready(const Core::LevelReadyEvent& e) {
    view = e.View;
    model = e.Model;
}

void MendrelEffects::Pop(const Core::TilePoppedEvent& e) {
    const auto grid = view.lock();
    if (!grid) return;
    const double now = GetEngine().GetTime().RealTime();
    // Real time keeps the spacing independent of game speed. The first pop always passes, since
    // `lastPop` starts far in the past.
    if (now - lastPop < PopInterval) return;
    lastPop = now;
    Ring(grid->GridToWorld(e.GridPos.y, e.GridPos.x), PopColour(e.Type), 0.5f, 0.24f);
}

void MendrelEffects::Power(const Core::PowerUpActivatedEvent& e) {
    const Vec3 p = e.WorldPos;
    // Rings are requested before arcs and streaks, so they win when few lines are left. With 24
    // lines in use, a power-up other than lightning gets both rings and two of its six streaks.
    Ring(p, {1.0f, 0.92f, 0.5f, 1.0f}, 2.0f, 0.42f);
    Ring(p, White, 1.2f, 0.25f);
    Color streak{1.0f, 0.65f, 0.15f, 1.0f};
    if (e.PowerUpType == Grid::CellType::Lightning) {
        streak = Cyan;
        const auto grid = std::dynamic_pointer_cast<Grid::GridView>(view.lock());
        const auto board = model.lock();
        Grid::CellPos cell;
        // Without a live grid view, a live model or a cell under `p`, only the arcs are left out;
        // rings and streaks still play.
        if (grid && board && grid->TryWorldToGrid(p, cell)) {
            for (const Grid::CellPos target : PowerUps::Strategies::LightningStrategy::Targets(*board, cell, 1)) {
                Arc(p, grid->GridToWorld(target.y, target.x));
            }
        }
    }
    for (int k = 0; k < 6; ++k) {
        const float angle = static_cast<float>(k) * Pi / 3.0f;
        Streak(p, {std::cos(angle), std::sin(angle), 0.0f}, streak);
    }
}

}  // namespace Match3::VFX
