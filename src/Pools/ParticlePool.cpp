// Pools of burst emitters: take (LIFO), play, watch until every particle is gone, release or destroy.
#include "Pools/ParticlePool.h"

#include <stdexcept>
#include <string>

#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/PropertyTween.h"

namespace Match3::Pools {
namespace {

// Names the pool's seed stream for the process seed, so bursts replay with it.
constexpr std::uint64_t PoolSalt = 0x50415254504f4f4cull;

}  // namespace

// The instances of one template: the idle list (most recently released last) and a count of all.
class ParticlePool::Pool {
public:
    // The capacity only reserves room; emitters are made one at a time, when Take finds no idle
    // one to reuse.
    Pool(EmitterTemplateRef recipe, int capacity) : _recipe(std::move(recipe)) {
        _idle.reserve(static_cast<std::size_t>(capacity));
    }

    // Pops idle entries from the back until one is still alive, and creates an emitter only when
    // the list runs out. With three idle entries whose last two are dead, two are dropped, _all
    // falls by 2 and the third is returned. The parent and seed matter only when a new emitter is
    // made.
    std::shared_ptr<Platform::ParticleEmitter> Take(const std::shared_ptr<Platform::GameObject>& parent,
                                                    std::uint64_t seed) {
        std::shared_ptr<Platform::ParticleEmitter> instance;
        while (!instance && !_idle.empty()) {
            instance = Platform::LockAlive(_idle.back());
            _idle.pop_back();
            if (!instance) --_all;  // destroyed behind the pool's back (scene unloading)
        }
        if (!instance) instance = Create(parent, seed);
        instance->Object().SetActive(true);
        return instance;
    }

    // Stops and clears the emitter before it is deactivated, so its next burst does not start with
    // leftovers. With a limit of 32, an emitter released to 31 idle ones is kept, while one
    // released to 32 is destroyed and leaves the count. A limit of 0 keeps none.
    void Release(const std::shared_ptr<Platform::ParticleEmitter>& instance, int maxSize) {
        instance->Stop(true);
        instance->Clear(true);
        instance->Object().SetActive(false);
        if (static_cast<int>(_idle.size()) < maxSize) {
            _idle.push_back(instance);
        } else {
            instance->Object().Destroy();
            --_all;
        }
    }

    Counts Count() const { return Counts{static_cast<int>(_idle.size()), _all}; }

private:
    // Returns the new emitter inactive and already counted in _all; Take then activates it just as
    // it does a reused one.
    std::shared_ptr<Platform::ParticleEmitter> Create(const std::shared_ptr<Platform::GameObject>& parent,
                                                      std::uint64_t seed) {
        auto instance = Platform::ParticleEmitter::Instantiate(*_recipe, parent, seed);
        // Looping must be off, since WatchUntilFinished gives the emitter back only once it
        // reports finished.
        instance->SetLooping(false, true);  // every burst plays once
        instance->Object().SetActive(false);
        ++_all;
        return instance;
    }

    EmitterTemplateRef _recipe;
    // Held weakly, so an entry here can outlive its emitter; Take discards such entries.
    std::vector<std::weak_ptr<Platform::ParticleEmitter>> _idle;
    int _all = 0;
};

void ParticlePool::SetDefaultCapacity(int capacity) {
    if (capacity < 0) throw std::invalid_argument("A particle pool's capacity cannot be negative.");
    _defaultCapacity = capacity;
}

void ParticlePool::SetMaxSize(int maxSize) {
    if (maxSize < 0) throw std::invalid_argument("A particle pool's size limit cannot be negative.");
    _maxSize = maxSize;
}

// Builds the pools from the configuration as it stands now, then registers the component last, so
// whoever looks it up finds the pools ready.
void ParticlePool::Awake() {
    _seeds.Seed(Platform::Random::SeedFor(PoolSalt));
    if (_defaultTemplate) _fallbackPool = MakePool(_defaultTemplate);
    for (const auto& entry : _entries) {
        // When a type is listed twice, the later entry that has a template replaces the earlier
        // pool.
        if (entry.Template) _pools[entry.Type] = MakePool(entry.Template);
    }
    Core::ServiceLocator::Register<ParticlePool>(Self<ParticlePool>());
}

std::shared_ptr<ParticlePool::Pool> ParticlePool::MakePool(const EmitterTemplateRef& recipe) {
    return std::make_shared<Pool>(recipe, _defaultCapacity);
}

void ParticlePool::Play(Platform::Vec3 worldPos, Grid::CellType type) {
    const auto found = _pools.find(type);
    const std::shared_ptr<Pool> pool = found != _pools.end() ? found->second : _fallbackPool;
    if (!pool) return;
    // A seed is drawn for each burst, even when Take reuses an emitter and leaves the seed unused.
    auto instance = pool->Take(Object().shared_from_this(), _seeds.Next());
    instance->Object().GetTransform().SetPosition(worldPos);
    instance->Play(true);
    WatchUntilFinished(pool, instance);
}

// Starts a routine that polls the emitter, returning true to keep waiting and false to end. Once
// the emitter is finished it goes back to the pool it came from.
void ParticlePool::WatchUntilFinished(const std::shared_ptr<Pool>& pool,
                                      const std::shared_ptr<Platform::ParticleEmitter>& instance) {
    // Weak captures keep the routine from prolonging the life of the pool or the emitter; if
    // either is gone, it simply ends.
    const std::weak_ptr<Pool> weakPool = pool;
    const std::weak_ptr<Platform::ParticleEmitter> weakInstance = instance;
    // The limit is copied when the burst starts, so a later SetMaxSize does not affect bursts
    // already playing.
    const int maxSize = _maxSize;
    GetEngine().StartRoutine(weak_from_this(), [weakPool, weakInstance, maxSize] {
        auto emitter = Platform::LockAlive(weakInstance);
        auto owner = weakPool.lock();
        if (!emitter || !owner) return false;
        if (!emitter->IsFinished(true)) return true;
        owner->Release(emitter, maxSize);
        return false;
    });
}

std::optional<ParticlePool::Counts> ParticlePool::CountsFor(Grid::CellType type) const {
    const auto found = _pools.find(type);
    if (found == _pools.end()) return std::nullopt;
    return found->second->Count();
}

std::optional<ParticlePool::Counts> ParticlePool::FallbackCounts() const {
    if (!_fallbackPool) return std::nullopt;
    return _fallbackPool->Count();
}

}  // namespace Match3::Pools
