// One-shot particle bursts at world points, chosen by the kind of cell that was cleared: one bounded
// pool of emitter instances per configured cell type plus a fallback pool, so bursts reuse emitters.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Grid/CellType.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Platform/Scene/Component.h"
#include "Platform/System/Random.h"

namespace Match3::Pools {

using EmitterTemplateRef = std::shared_ptr<const Platform::EmitterTemplate>;

struct ParticleEntry {
    Grid::CellType Type = Grid::CellType::Empty;
    EmitterTemplateRef Template;  // may be missing: the entry is skipped
};

class ParticlePool : public Platform::Component {
public:
    // Scene configuration, read when the component is created: set it while the object is inactive
    // and activate the object afterwards.
    void SetDefaultTemplate(EmitterTemplateRef recipe) { _defaultTemplate = std::move(recipe); }
    void SetEntries(std::vector<ParticleEntry> entries) { _entries = std::move(entries); }
    // Initial room of each idle list (a sizing hint). Throws std::invalid_argument below 0.
    void SetDefaultCapacity(int capacity);
    // Most idle instances a pool keeps. Throws std::invalid_argument below 0.
    void SetMaxSize(int maxSize);
    int MaxSize() const { return _maxSize; }

    // Plays one burst of the type's emitter (or the fallback's) at `worldPos`; nothing without either.
    void Play(Platform::Vec3 worldPos, Grid::CellType type);

    struct Counts {
        int idle = 0;  // released instances waiting for reuse
        int all = 0;   // every live instance the pool made, idle or playing
    };
    // The counts of the pool kept for exactly `type`, or of the fallback pool; nullopt when there is none.
    std::optional<Counts> CountsFor(Grid::CellType type) const;
    std::optional<Counts> FallbackCounts() const;

protected:
    void Awake() override;

private:
    class Pool;
    std::shared_ptr<Pool> MakePool(const EmitterTemplateRef& recipe);
    void WatchUntilFinished(const std::shared_ptr<Pool>& pool, const std::shared_ptr<Platform::ParticleEmitter>& instance);

    EmitterTemplateRef _defaultTemplate;
    std::vector<ParticleEntry> _entries;
    int _defaultCapacity = 8;
    int _maxSize = 32;

    std::map<Grid::CellType, std::shared_ptr<Pool>> _pools;
    std::shared_ptr<Pool> _fallbackPool;
    Platform::Random _seeds;
};

}  // namespace Match3::Pools
