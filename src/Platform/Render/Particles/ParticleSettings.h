// What a particle emitter emits: counts, start values, changes over each particle's life, its picture.
// Plain data, so emitter templates can be built by code and instantiated many times.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Texture.h"

namespace Match3::Platform {

// A uniform random pick between two values (equal values give a constant).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// A random blend between two colours.
struct ColorRange {
    Color min{};
    Color max{};
};

// A value over a particle's normalised age 0..1, linear between keys; without keys it is `identity`.
template <class T>
struct LifeCurve {
    std::vector<std::pair<float, T>> keys;  // (age 0..1, value), in increasing age

    T Evaluate(float age, T identity) const {
        if (keys.empty()) return identity;
        if (age <= keys.front().first) return keys.front().second;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (age <= keys[i].first) {
                const auto& [a0, v0] = keys[i - 1];
                const auto& [a1, v1] = keys[i];
                const float span = a1 - a0;
                return Lerp(v0, v1, span > 0.0f ? (age - a0) / span : 1.0f);
            }
        }
        return keys.back().second;
    }
};

// `count` particles (a random number in min..max) at `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int minCount = 10;
    int maxCount = 10;
};

struct ParticleSettings {
    // --- Emission ---
    float duration = 1.0f;  // one emission cycle, seconds
    bool looping = false;   // start a new cycle after each one, until stopped
    int maxParticles = 32;  // storage reserved up front; emission beyond it is dropped
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // --- Start values ---
    FloatRange startLifetime{0.5f, 0.5f};  // seconds
    FloatRange startSpeed{1.0f, 1.0f};     // world units per second
    FloatRange startSize{0.1f, 0.1f};      // world units, edge of the particle's square
    FloatRange startRotation{0.0f, 0.0f};  // degrees, counter-clockwise
    FloatRange angularVelocity{0.0f, 0.0f};  // degrees per second
    ColorRange startColor{};

    // --- Shape: particles start in a disc and fly out within a fan ---
    float shapeRadius = 0.0f;
    float directionAngle = 90.0f;  // centre of the fan, degrees (90 = up)
    float spreadAngle = 360.0f;    // width of the fan, degrees

    // --- Over life (multipliers of the start values) ---
    LifeCurve<Color> colorOverLife;
    LifeCurve<float> sizeOverLife;
    Vec2 gravity{};        // world units per second squared
    float damping = 0.0f;  // share of the speed lost per second

    // --- Drawing ---
    TextureRef texture;  // drawn whole on each particle; untextured squares without one
    BlendMode blend = BlendMode::Alpha;
    int sortingOrder = 0;
};

// An emitter and the emitters under it, as a recipe for scene objects.
struct EmitterTemplate {
    std::string name = "Particles";
    ParticleSettings settings;
    Vec3 localPosition{};
    std::vector<EmitterTemplate> children;
};

}  // namespace Match3::Platform
