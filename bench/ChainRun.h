// The level run that the chain-frame measurements share: the game's own level scene with its animated
// board on level 10 (9 x 11), headless in fixed 1/60 s steps, and a cluster of power-ups that chains
// when its middle is tapped. A level that ends is started again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "GameLogic/BoardController.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Scenes/GameScenes.h"
#include "UI/EconomyOverlay.h"
#include "UI/LevelUIController.h"
#include "UI/MendrelPresentation.h"
#include "UI/ModernHud.h"

namespace Match3::Bench {

constexpr float FixedStep = Platform::FixedStep;
constexpr int LevelNumber = 10;  // 9 columns x 11 rows
constexpr int WarmUpLimit = 600;

// A cluster that chains: the TNT in the middle catches a rocket whose row reaches two column rockets,
// whose columns reach the rockets and TNTs near the top and bottom; the lightning joins from the side.
struct Placement {
    Grid::CellPos at;
    Grid::CellType type;
};
const Placement ChainCluster[] = {
    {{4, 5}, Grid::CellType::TNT},
    {{2, 5}, Grid::CellType::HorizontalRocket},
    {{0, 5}, Grid::CellType::VerticalRocket},
    {{8, 5}, Grid::CellType::VerticalRocket},
    {{0, 1}, Grid::CellType::HorizontalRocket},
    {{8, 9}, Grid::CellType::HorizontalRocket},
    {{4, 1}, Grid::CellType::TNT},
    {{4, 9}, Grid::CellType::TNT},
    {{6, 6}, Grid::CellType::Lightning},
};
const Grid::CellPos Trigger{4, 5};

// Counts what the frames did, so the figures can be read against the work.
struct Activity {
    std::int64_t activations = 0;
    std::int64_t pops = 0;
    std::int64_t chains = 0;
    std::int64_t restarts = 0;
    bool over = false;
    void OnActivated(const Core::PowerUpActivatedEvent&) { ++activations; }
    void OnPopped(const Core::TilePoppedEvent&) { ++pops; }
    void OnWon(const Core::GameWonEvent&) { over = true; }
    void OnLost(const Core::GameLostEvent&) { over = true; }

    // The level scene's bootstrapper empties the bus on every load, so this follows each load.
    void Listen() {
        subscriptions.Reset();
        subscriptions.Add(Core::EventBus::Subscribe(this, &Activity::OnActivated));
        subscriptions.Add(Core::EventBus::Subscribe(this, &Activity::OnPopped));
        subscriptions.Add(Core::EventBus::Subscribe(this, &Activity::OnWon));
        subscriptions.Add(Core::EventBus::Subscribe(this, &Activity::OnLost));
    }

    Core::Subscriptions subscriptions;
};

class LevelRun {
public:
    LevelRun(int width, int height, bool caching) {
        Platform::Log::SetEchoToStderr(false);  // the rules' log lines would swamp the figures
        Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(""));
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
        Platform::Random::SetProcessSeed(7);
        Platform::EngineOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.renderEveryFrame = false;
        engine = std::make_unique<Platform::Engine>(options);
        Scenes::RegisterGameScenes(*engine, Scenes::LevelSceneConfig{.debugLevelOverride = LevelNumber,
                                                                     .boardView = Scenes::LevelBoardView::Animated});
        // As the application's start-up hooks do: every loaded scene gets its presentation root.
        engine->AddStartupHook([](Platform::Engine& booted) { UI::MendrelPresentation::Boot(booted); });
        engine->GetGraphics().SetCaching(caching);
        engine->Boot("LevelScene");
        activity.Listen();
        Settle();
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Untimed: steps until the level is up and idle.
    void Settle() {
        for (int i = 0; i < WarmUpLimit && !Idle(); ++i) engine->Step(FixedStep);
    }

    // Untimed: a won or lost level is played again from its start.
    void RestartIfOver() {
        if (!activity.over) return;
        activity.over = false;
        ++activity.restarts;
        engine->LoadScene("LevelScene");
        engine->Step(FixedStep);
        activity.Listen();
        Settle();
    }

    bool Idle() const {
        auto controller = engine->FindFirst<GameLogic::BoardController>();
        return controller && controller->IsIdle();
    }

    // Between turns: places the cluster and taps its middle. False when the board cannot take it.
    bool StartChain() {
        auto controller = engine->FindFirst<GameLogic::BoardController>();
        if (!controller || !controller->IsIdle()) return false;
        bool any = false;
        for (const Placement& p : ChainCluster) any = controller->PlacePowerUpAt(p.at, p.type) || any;
        if (!any) return false;
        Core::EventBus::Publish(Core::TappedEvent{Trigger});
        ++activity.chains;
        return true;
    }

    // The texts of the interface's labels the player sees during play.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        if (const auto hud = engine->FindFirst<UI::ModernHud>()) {
            // The goals stand in the goal strip, whose counts are read below.
            for (const auto& label : {hud->LevelLabel(), hud->MovesLabel()}) {
                texts.push_back(label ? label->Text() : "");
            }
        }
        if (const auto overlay = UI::EconomyOverlay::Current()) {
            for (const auto& label : {overlay->GuidanceText(), overlay->LivesLabel(), overlay->BalanceLabel()}) {
                texts.push_back(label ? label->Text() : "");
            }
        }
        if (const auto controller = engine->FindFirst<UI::LevelUIController>()) {
            for (const auto& [type, entry] : controller->GoalEntries()) {
                texts.push_back(entry && entry->CountText() ? entry->CountText()->Text() : "");
            }
        }
        return texts;
    }

    std::unique_ptr<Platform::Engine> engine;
    Activity activity;
};

}  // namespace Match3::Bench
