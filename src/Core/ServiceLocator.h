// Process-wide map from a type to the one live instance of that type.
// The registry never owns a service: it keeps a weak reference, so a service whose owner is gone
// is still "registered" but looks up as null, and callers test liveness instead of dangling.
#pragma once

#include <any>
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
        Services()[typeid(T)] = std::weak_ptr<T>(service);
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
        auto& services = Services();
        auto it = services.find(typeid(T));
        if (it == services.end()) {
            service.reset();
            return false;
        }
        service = std::any_cast<const std::weak_ptr<T>&>(it->second).lock();
        return true;
    }

    // Convenience for callers that only use a live service: null when missing or gone.
    template <class T>
    static std::shared_ptr<T> FindAlive() {
        std::shared_ptr<T> service;
        TryGet<T>(service);
        return service;
    }

    static void Clear() { Services().clear(); }

private:
    static std::unordered_map<std::type_index, std::any>& Services() {
        static std::unordered_map<std::type_index, std::any> services;
        return services;
    }
};

}  // namespace Match3::Core
