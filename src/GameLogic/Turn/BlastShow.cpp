// Blast announcements, light-ball highlights, beams and rings.
#include "GameLogic/Turn/BlastShow.h"

#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"

namespace Match3::GameLogic {

using Grid::CellPos;

namespace {

constexpr float BeamScale = 0.4f;

}  // namespace

// Each event carries the world point of the cell that fired. GridToWorld takes row then column, so
// y goes before x.
void BlastShow::Announce(std::span<const FiredPowerUp> fired) const {
    for (const FiredPowerUp& power : fired) {
        Core::EventBus::Publish(
            Core::PowerUpActivatedEvent{power.Type, _context.view->GridToWorld(power.Pos.y, power.Pos.x)});
    }
}

// Three paths: with no live effect, all changes are shown at once and `then` runs inside this
// call; without a transformation only the highlight plays and `changes` is not read; otherwise
// each change waits for its own target to light.
void BlastShow::Highlight(const std::vector<CellPos>& targets, std::span<const BoardChange> changes, bool transform,
                          std::function<void()> then) {
    auto animator = LiveService<Core::IHighlightEffects>();
    if (!animator) {
        BoardPresenter::Show(changes, *_context.view);
        then();
        return;
    }
    if (!transform) {
        _context.Await(animator->PlayHighlightSequence(targets, nullptr), std::move(then));
        return;
    }
    // Copied because the span only borrows the caller's list, while the callbacks below read it
    // later. Filled and rewound before the sequence starts, so even the first callback finds it
    // ready.
    _pending.assign(changes.begin(), changes.end());
    _shown = 0;
    auto highlights = animator->PlayHighlightSequence(targets, _context.WhileAlive([this](CellPos p) {
        // Only the next change in line can match. With changes for A and B pending, A lighting
        // shows A and moves _shown to 1, then B shows B; any other cell shows nothing and leaves
        // _shown where it is.
        if (_shown < _pending.size() && _pending[_shown].Pos == p) {
            BoardPresenter::Show(std::span<const BoardChange>(&_pending[_shown], 1), *_context.view);
            ++_shown;
        }
    }));
    _context.Await(std::move(highlights), std::move(then));
}

void BlastShow::Effects(std::span<const FiredPowerUp> beams, const std::vector<CellPos>& rings,
                        std::function<void()> then) const {
    // A tween left null means that effect does not play: its list was empty, the service is not
    // live, or it handed nothing back.
    Core::ViewTween beamTween;
    Core::ViewTween ringTween;
    if (auto effects = LiveService<Core::IBoardEffects>()) {
        if (!beams.empty()) {
            std::vector<Core::RocketFiredEvent> events;
            events.reserve(beams.size());
            for (const FiredPowerUp& beam : beams) events.push_back({beam.Type, beam.Pos, BeamScale});
            beamTween = effects->PlayRocketBeams(events);
        }
        if (!rings.empty()) ringTween = effects->PlayTNTRings(rings);
    }
    // Nothing to wait for, so `then` runs before this call returns; callers must be ready for
    // that.
    if (!beamTween && !ringTween) {
        then();
        return;
    }
    if (!beamTween || !ringTween) {
        _context.Await(beamTween ? beamTween : ringTween, std::move(then));
        return;
    }
    // Beams and rings play together; the falls wait for the longer one.
    auto both = _context.Tweens().CreateSequence();
    both->Join(beamTween);
    both->Join(ringTween);
    _context.Await(both, std::move(then));
}

}  // namespace Match3::GameLogic
