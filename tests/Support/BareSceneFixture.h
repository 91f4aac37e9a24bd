// A headless engine booted into an empty scene, with the event bus and the service registry emptied
// before and after: the fixture of tests that put one game component into a bare scene.
#pragma once

#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {

class BareSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        engine.RegisterScene("Level", [](Platform::Scene&) {});
        engine.Boot("Level");
    }
    void TearDown() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
    }

    LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
};

}  // namespace Match3::Testing
