// What the parts of the turn engine share: the level's board and view, the owning component (for
// the engine's tweens and its liveness), and the one way of waiting on a tween or a delayed call.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Core/BoardView.h"
#include "GameLogic/Rules/MoveList.h"
#include "Grid/GridModel.h"
#include "Grid/LevelStream.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Component.h"
#include "Platform/System/Random.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::GameLogic {

class TurnContext {
public:
    explicit TurnContext(Platform::Component& owner) : _owner(owner) {}
    void SetSelf(std::weak_ptr<Platform::Component> self) { _self = std::move(self); }

    std::shared_ptr<Grid::GridModel> model;
    std::shared_ptr<Core::IGridView> view;
    // The attempt's stream: refills, the rescue shuffle and a light ball's rockets draw from it.
    std::shared_ptr<Grid::LevelStream> stream;
    // What the turn engine carried out in this attempt, in order: swipes and taps when their turn
    // began (a queued swipe when it left the queue; a dropped tap never), placed boosters, continues.
    std::vector<PlayedMove> played;

    // The stream, begun from the process seed (or the operating system) for a board that came without one.
    Grid::LevelStream& Stream() {
        if (!stream) {
            const auto seed = Platform::Random::ProcessSeed();
            stream = std::make_shared<Grid::LevelStream>(seed ? *seed : Platform::Random().Next());
        }
        return *stream;
    }

    Platform::TweenManager& Tweens() const { return _owner.GetEngine().Tweens(); }

    // A callback that runs `step` only while the owning component lives; the parts are its members,
    // so they live as long.
    template <class Step>
    auto WhileAlive(Step step) const {
        return [self = _self, step = std::move(step)](auto&&... args) {
            if (auto owner = self.lock(); owner && owner->IsAlive()) step(std::forward<decltype(args)>(args)...);
        };
    }
    // Runs `step` when the tween completes; a view that hands back nothing still gets the next tick,
    // like an empty animation.
    template <class Step>
    void Await(Core::ViewTween tween, Step step) const {
        if (!tween) tween = Tweens().NextTick();
        tween->OnComplete(WhileAlive(std::move(step)));
    }
    template <class Step>
    void After(float realSeconds, Step step) const {
        Tweens().DelayedCall(realSeconds, WhileAlive(std::move(step)));
    }

private:
    Platform::Component& _owner;
    std::weak_ptr<Platform::Component> _self;
};

}  // namespace Match3::GameLogic
