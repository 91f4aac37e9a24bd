// A particle emitter: bursts and a steady rate of short-lived textured squares simulated in world space
// on the game clock and drawn as one triangle list. Storage is reserved when the settings are set, so
// playing never allocates per particle. Emitters on child objects are its child emitters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Particles/ParticleSettings.h"
#include "Platform/Render/Renderer.h"
#include "Platform/System/Random.h"

namespace Match3::Platform {

class GameObject;

class ParticleEmitter : public Renderer {
public:
    // Seeded from the platform's stream for emitters (replayable with a process seed).
    ParticleEmitter();

    // Creates the object tree of `recipe` under `parent` (at the scene root when null); every emitter
    // gets a seed drawn from `seed`. Returns the root emitter.
    static std::shared_ptr<ParticleEmitter> Instantiate(const EmitterTemplate& recipe,
                                                        const std::shared_ptr<GameObject>& parent, std::uint64_t seed);

    const ParticleSettings& Settings() const { return _settings; }
    // Replaces the settings and reserves storage for them, dropping live particles. Throws
    // std::invalid_argument for a negative or non-finite duration, a looping emitter without a positive
    // duration, or a capacity outside 0..MaxParticles.
    void SetSettings(ParticleSettings settings);
    static constexpr int MaxParticles = 10000;

    void SetSeed(std::uint64_t seed) { _random.Seed(seed); }
    void SetLooping(bool looping, bool includeChildren = true);

    // Starts a new emission cycle at the object's current position; bursts at time 0 are emitted at once.
    void Play(bool includeChildren = true);
    // Stops emitting; live particles play out.
    void Stop(bool includeChildren = true);
    // Removes every live particle at once.
    void Clear(bool includeChildren = true);

    // Whether the current cycle is still emitting (always while a looping emitter plays).
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_count); }
    bool HasLiveParticles(bool includeChildren = true) const;
    // Neither emitting nor holding live particles, here and (with includeChildren) in every child
    // emitter: the end of a burst. (Component::IsAlive is the component's own liveness.)
    bool IsFinished(bool includeChildren = true) const;

    // Advances the simulation by `seconds`; Update calls it with the frame's game delta.
    void Simulate(float seconds);

    void Draw(DrawContext& context) override;

protected:
    void Update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float z = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        Color color{};
    };

    void ForEachChild(const std::function<void(ParticleEmitter&)>& action) const;
    bool AnyChild(const std::function<bool(const ParticleEmitter&)>& test) const;
    void StartCycle();
    void Advance(float seconds);
    void Emit(int count);
    float Pick(FloatRange range);

    ParticleSettings _settings;
    std::vector<Particle> _particles;  // capacity-sized; the first _count are alive
    std::size_t _count = 0;
    float _cycleTime = 0.0f;
    std::int64_t _rateEmitted = 0;  // particles the rate has emitted in this cycle
    std::size_t _nextBurst = 0;
    bool _emitting = false;
    Random _random;
};

}  // namespace Match3::Platform
