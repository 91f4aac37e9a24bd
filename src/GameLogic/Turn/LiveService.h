// Service lookups of the turn engine, made at the moment of use: a service that is missing, gone, or
// a component already destroyed counts as not registered.
#pragma once

#include <memory>
#include <type_traits>

#include "Core/ServiceLocator.h"
#include "Platform/Scene/Component.h"

namespace Match3::GameLogic {

template <class T>
std::shared_ptr<T> LiveService() {
    auto service = Core::ServiceLocator::FindAlive<T>();
    if (!service) return nullptr;
    if constexpr (std::is_base_of_v<Platform::Component, T>) {
        if (!service->IsAlive()) return nullptr;
    } else if (const auto* component = dynamic_cast<const Platform::Component*>(service.get())) {
        if (!component->IsAlive()) return nullptr;
    }
    return service;
}

}  // namespace Match3::GameLogic
