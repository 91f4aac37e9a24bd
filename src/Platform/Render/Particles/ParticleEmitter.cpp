// Particle emission, simulation and drawing.
#include "Platform/Render/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {
namespace {

// Names the emitters' stream for the process seed.
constexpr std::uint64_t EmitterSalt = 0x50415254494331ull;

// Keeps live particles packed at the front of a fixed-size array and steps them with the frame's
// delta. Play begins a cycle and emits its time-zero bursts; each Simulate first ages and moves
// the living, then lets Advance emit what bursts and rate owe for the same time span. Draw turns
// the live part of the array into one batch of squares. Calls that include children walk the
// object tree below this one, and one random stream per emitter supplies its start values.
constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Walks depth first and goes through objects without an emitter too, so deeper ones are still
// found. The starting object's own emitter is not visited.
void VisitEmitters(const Transform& transform, const std::function<void(ParticleEmitter&)>& action) {
    for (const auto& child : transform.Children()) {
        if (auto emitter = child->GetComponent<ParticleEmitter>()) action(*emitter);
        VisitEmitters(child->GetTransform(), action);
    }
}

}  // namespace

// Applying the defaults here sizes the particle array to match them before anyone calls
// SetSettings.
ParticleEmitter::ParticleEmitter() : _random(Random::SeedFor(EmitterSalt)) { SetSettings({}); }

std::shared_ptr<ParticleEmitter> ParticleEmitter::Instantiate(const EmitterTemplate& recipe,
                                                              const std::shared_ptr<GameObject>& parent,
                                                              std::uint64_t seed) {
    if (!parent) throw std::invalid_argument("An emitter template needs a parent object.");
    Random seeds(seed);
    auto object = parent->CreateChild(recipe.name);
    object->GetTransform().SetLocalPosition(recipe.localPosition);
    auto emitter = object->AddComponent<ParticleEmitter>();
    emitter->SetSettings(recipe.settings);
    // Seeds are drawn in a fixed order, the emitter's own before its children's, so the same
    // recipe and seed give the same seeds throughout the tree.
    emitter->SetSeed(seeds.Next());
    for (const auto& child : recipe.children) Instantiate(child, object, seeds.Next());
    return emitter;
}

// All checks run before the first member changes, so a throw leaves the emitter as it was.
// Afterwards emission is off until the next Play.
void ParticleEmitter::SetSettings(ParticleSettings settings) {
    if (!std::isfinite(settings.duration) || settings.duration < 0.0f) {
        throw std::invalid_argument("A particle emitter's duration must be zero or positive.");
    }
    // With a zero duration, Advance would take steps of length 0 and restart forever without using
    // up its time.
    if (settings.looping && settings.duration <= 0.0f) {
        throw std::invalid_argument("A looping particle emitter needs a positive duration.");
    }
    if (settings.maxParticles < 0 || settings.maxParticles > MaxParticles) {
        throw std::invalid_argument("A particle emitter holds 0 to " + std::to_string(MaxParticles) +
                                    " particles, not " + std::to_string(settings.maxParticles) + ".");
    }
    // The cycle walks bursts with a single forward index, which needs them in time order; the
    // stable sort keeps bursts of equal time in their given order.
    std::stable_sort(settings.bursts.begin(), settings.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    _settings = std::move(settings);
    _particles.assign(static_cast<std::size_t>(_settings.maxParticles), Particle{});
    _count = 0;
    _emitting = false;
    SetSortingOrder(_settings.sortingOrder);
}

void ParticleEmitter::SetLooping(bool looping, bool includeChildren) {
    if (looping && _settings.duration <= 0.0f) {
        throw std::invalid_argument("A looping particle emitter needs a positive duration.");
    }
    _settings.looping = looping;
    // The walk already reaches every descendant, so each child is told not to recurse; otherwise
    // deeper emitters would be handled repeatedly.
    if (includeChildren) ForEachChild([looping](ParticleEmitter& child) { child.SetLooping(looping, false); });
}

void ParticleEmitter::Play(bool includeChildren) {
    // Particles alive from an earlier cycle stay; only the cycle's clock and counters restart.
    StartCycle();
    if (includeChildren) ForEachChild([](ParticleEmitter& child) { child.Play(false); });
}

void ParticleEmitter::Stop(bool includeChildren) {
    _emitting = false;
    if (includeChildren) ForEachChild([](ParticleEmitter& child) { child.Stop(false); });
}

void ParticleEmitter::Clear(bool includeChildren) {
    // The slots are kept for reuse, and an emitter that is still emitting goes on filling them.
    _count = 0;
    if (includeChildren) ForEachChild([](ParticleEmitter& child) { child.Clear(false); });
}

bool ParticleEmitter::HasLiveParticles(bool includeChildren) const {
    if (_count > 0) return true;
    return includeChildren && AnyChild([](const ParticleEmitter& child) { return child._count > 0; });
}

bool ParticleEmitter::IsFinished(bool includeChildren) const {
    if (_emitting || _count > 0) return false;
    return !includeChildren ||
           !AnyChild([](const ParticleEmitter& child) { return child._emitting || child._count > 0; });
}

void ParticleEmitter::ForEachChild(const std::function<void(ParticleEmitter&)>& action) const {
    VisitEmitters(GetTransform(), action);
}

bool ParticleEmitter::AnyChild(const std::function<bool(const ParticleEmitter&)>& test) const {
    bool found = false;
    // The walk cannot be cut short, but the test is skipped once one child has passed.
    ForEachChild([&](ParticleEmitter& child) { found = found || test(child); });
    return found;
}

void ParticleEmitter::Update() { Simulate(GetEngine().GetTime().DeltaTime()); }

void ParticleEmitter::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    // Age and move the living; the dead are replaced by the last living one.
    const Vec2 gravity = _settings.gravity * seconds;
    // The clamp stops strong damping over a long step from reversing the motion: damping 2 over
    // 0.6 s would give -0.2, and becomes 0.
    const float keep = std::max(0.0f, 1.0f - _settings.damping * seconds);
    for (std::size_t i = 0; i < _count;) {
        Particle& p = _particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The index stays put because the particle moved into this slot has not been aged yet.
            // With three alive and the first expiring, the third moves to slot 0 and is stepped
            // next.
            p = _particles[--_count];
            continue;
        }
        p.velocity = (p.velocity + gravity) * keep;
        p.position = p.position + p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        ++i;
    }
    // Emission comes last, so new particles are not aged or moved in the step that creates them.
    Advance(seconds);
}

void ParticleEmitter::StartCycle() {
    _emitting = true;
    _cycleTime = 0.0f;
    _rateEmitted = 0;
    _nextBurst = 0;
    const auto& bursts = _settings.bursts;
    // Bursts due at time 0 go out here and the index moves past them, so Advance does not emit
    // them again.
    while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= 0.0f) {
        const auto& burst = bursts[_nextBurst++];
        Emit(static_cast<int>(_random.Range(std::min(burst.minCount, burst.maxCount),
                                            std::max(burst.minCount, burst.maxCount))));
    }
}

void ParticleEmitter::Advance(float seconds) {
    const auto& bursts = _settings.bursts;
    // A long step may cross cycle ends. With a duration of 1, a cycle time of 0.8 and 0.5 s to go,
    // the first pass uses 0.2 s and a looping emitter spends the other 0.3 s in its next cycle.
    while (_emitting && seconds > 0.0f) {
        const float step = std::min(seconds, _settings.duration - _cycleTime);
        const float end = _cycleTime + step;
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= end) {
            const auto& burst = bursts[_nextBurst++];
            Emit(static_cast<int>(_random.Range(std::min(burst.minCount, burst.maxCount),
                                                std::max(burst.minCount, burst.maxCount))));
        }
        // Counted from the cycle's start, so rounding over many small steps never loses a particle.
        const auto due = static_cast<std::int64_t>(std::floor(_settings.rateOverTime * end + 1e-4f));
        // At 10 per second in steps of 0.25 s, the totals due are 2, 5, 7 and 10, so 2, 3, 2 and 3
        // particles are emitted.
        Emit(static_cast<int>(due - _rateEmitted));
        // Records what was due even if full storage dropped some, so the shortfall is not made up
        // later.
        _rateEmitted = due;
        _cycleTime = end;
        seconds -= step;
        if (_cycleTime < _settings.duration) return;
        if (_settings.looping) {
            StartCycle();
        } else {
            _emitting = false;
        }
    }
}

// Takes a random value even when both ends are equal, so making a range constant does not shift
// the picks that follow.
float ParticleEmitter::Pick(FloatRange range) { return Lerp(range.min, range.max, _random.Value()); }

void ParticleEmitter::Emit(int count) {
    if (count <= 0 || _particles.empty()) return;
    const Vec3 origin = GetTransform().Position();
    const auto& s = _settings;
    // Stops quietly once every slot is taken. The random draws below are part of a seed's replay,
    // so reordering them changes the effect it produces.
    for (int n = 0; n < count && _count < _particles.size(); ++n) {
        Particle& p = _particles[_count++];
        const float spawnAngle = _random.Value() * 2.0f * std::numbers::pi_v<float>;
        // The square root spreads start points evenly over the disc rather than bunching them at its centre.
        const float spawnRadius = s.shapeRadius * std::sqrt(_random.Value());
        // A direction of 90 with a spread of 60 gives headings from 60 to 120 degrees.
        const float heading = (s.directionAngle + (_random.Value() - 0.5f) * s.spreadAngle) * DegreesToRadians;
        const float speed = Pick(s.startSpeed);
        p.position = {origin.x + std::cos(spawnAngle) * spawnRadius, origin.y + std::sin(spawnAngle) * spawnRadius};
        p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed};
        p.z = origin.z;
        p.age = 0.0f;
        // The floor keeps Draw's division of age by lifetime away from zero.
        p.lifetime = std::max(Pick(s.startLifetime), 1e-4f);
        p.size = Pick(s.startSize);
        p.rotation = Pick(s.startRotation);
        p.angularVelocity = Pick(s.angularVelocity);
        p.color = Lerp(s.startColor.min, s.startColor.max, _random.Value());
    }
}

void ParticleEmitter::Draw(DrawContext& context) {
    if (_count == 0) return;
    SDL_Texture* texture = nullptr;
    if (_settings.texture) {
        texture = context.Bind(*_settings.texture);
        if (texture == nullptr) return;
    }
    auto& vertices = context.Vertices();
    auto& indices = context.Indices();
    vertices.clear();
    indices.clear();
    const float ppu = context.PixelsPerUnit();
    static constexpr float Corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // Texture rows are stored top first, so the square's bottom edge samples v = 1.
    static constexpr float Uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (std::size_t i = 0; i < _count; ++i) {
        const Particle& p = _particles[i];
        // Stays below 1, since Simulate removes a particle once its age reaches its lifetime.
        const float age = p.age / p.lifetime;
        const float size = p.size * _settings.sizeOverLife.Evaluate(age, 1.0f) * ppu;
        const Color colour = Multiply(p.color, _settings.colorOverLife.Evaluate(age, Color{}));
        if (size <= 0.0f || colour.a <= 0.0f) continue;
        const SDL_Color tint = ToSdlColor(colour);
        const Vec2 centre = context.ToPixels({p.position.x, p.position.y, p.z});
        // Size is folded into the sine and cosine, so the half-unit corners below come out as a
        // square with edges of that many pixels.
        const float c = std::cos(p.rotation * DegreesToRadians) * size;
        const float s = std::sin(p.rotation * DegreesToRadians) * size;
        // Taken from the vertex count rather than the particle index, because skipped particles
        // add no vertices.
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            const float x = Corners[k][0];
            const float y = Corners[k][1];
            // Pixel y grows downward, so the counter-clockwise world turn flips the y term.
            vertices.push_back(SDL_Vertex{{centre.x + x * c - y * s, centre.y - (x * s + y * c)}, tint,
                                          {Uv[k][0], Uv[k][1]}});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. QuadStage recognises quads
        // by this index order and a single colour on all four corners.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    context.DrawTriangles(texture, vertices, indices, _settings.blend);
}

}  // namespace Match3::Platform
