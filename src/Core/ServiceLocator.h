// Process-wide map from a type to the one live instance of that type.
// The registry never owns a service: it keeps a weak reference, so a service whose owner is gone
// is still "registered" but looks up as null, and callers test liveness instead of dangling.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "Core/TypeName.h"
#include "Platform/Diagnostics/Errors.h"

namespace Match3::Core {

class ServiceLocator {
public:
    // Stores the service under exactly T, replacing any earlier one.
    template <class T>
    static void Register(const std::shared_ptr<T>& service) {
        auto [it, added] = Services().try_emplace(typeid(T));
        it->second = std::weak_ptr<T>(service);
        if (added) ++Generation();
    }

    // The stored service, null when its owner has gone; throws when nothing is registered under T.
    template <class T>
    static std::shared_ptr<T> Get() {
        std::shared_ptr<T> service;
        if (!TryGet<T>(service)) {
            throw Platform::InvalidOperationError("Service " + SimpleTypeName<T>() + " is not registered.");
        }
        return service;
    }

    // True when something is registered under T (even if it has died since: then `service` is null).
    template <class T>
    static bool TryGet(std::shared_ptr<T>& service) {
        const std::any* entry = Find<T>();
        if (entry == nullptr) {
            service.reset();
            return false;
        }
        service = std::any_cast<const std::weak_ptr<T>&>(*entry).lock();
        return true;
    }

    // Convenience for callers that only use a live service: null when missing or gone.
    template <class T>
    static std::shared_ptr<T> FindAlive() {
        std::shared_ptr<T> service;
        TryGet<T>(service);
        return service;
    }

    static void Clear() {
        Services().clear();
        ++Generation();
    }

private:
    // T's entry, or null when none. The lookup is remembered per type until the table gains a type or
    // is cleared (entries are nodes, so a remembered one stays valid while others are added).
    template <class T>
    static const std::any* Find() {
        static const std::any* found = nullptr;
        static std::uint64_t foundIn = 0;
        if (foundIn != Generation()) {
            auto& services = Services();
            const auto it = services.find(typeid(T));
            found = it == services.end() ? nullptr : &it->second;
            foundIn = Generation();
        }
        return found;
    }

    // Starts at 1, so no lookup counts as remembered at first.
    static std::uint64_t& Generation() {
        static std::uint64_t generation = 1;
        return generation;
    }

    static std::unordered_map<std::type_index, std::any>& Services() {
        static std::unordered_map<std::type_index, std::any> services;
        return services;
    }
};

}  // namespace Match3::Core
