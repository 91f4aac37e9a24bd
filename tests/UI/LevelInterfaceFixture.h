// The real level scene with the presentation root's interface (store overlay, level guide, HUD) on
// board pictures, a ledger on a temporary preference store with a clock that stands still, and
// stand-ins for the account client and the shell.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Data/AccountState.h"
#include "Economy/Inventory.h"
#include "Data/MendrelEconomy.h"
#include "Input/BoardInputGate.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"
#include "Support/LevelSceneHarness.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/Text/TextLabel.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/EconomyOverlay.h"
#include "UI/MendrelPresentation.h"
#include "UI/ShellLink.h"

namespace Match3::Testing {

// The account client as the interface sees it: answers as set, records what is sent, and leaves
// every completion to the test.
class FakeAccount : public Data::IAccountSession {
public:
    struct Sent {
        std::string action;
        std::string sku;
        Completion done;
    };

    bool loggedIn = true;
    bool busy = false;
    std::string status;
    Economy::Inventory owned;
    std::vector<Sent> sent;
    std::vector<Sent> boosters;
    int refreshes = 0;

    bool LoggedIn() const override { return loggedIn; }
    bool Busy() const override { return busy; }
    void Action(const std::string& action, const std::string& sku, Completion done) override {
        sent.push_back({action, sku, std::move(done)});
    }
    std::string Status() const override { return status; }
    Economy::Inventory Owned() const override { return owned; }
    void UseBooster(const std::string& sku, Completion done) override { boosters.push_back({"use", sku, std::move(done)}); }
    void RefreshProfile(Completion) override { ++refreshes; }
};

// The shell as the level interface sees it.
class FakeShell : public UI::IGameShell {
public:
    bool blocked = false;
    std::vector<int> victories;
    std::vector<std::string> failures;
    std::function<void()> retry;

    bool Blocked() const override { return blocked; }
    void Victory(int completed) override { victories.push_back(completed); }
    void NetworkFailure(const std::string& message, std::function<void()> again) override {
        failures.push_back(message);
        retry = std::move(again);
    }
};

class LevelInterfaceFixture : public LevelSceneFixture {
protected:
    // 2024-03-09 12:00:00 UTC.
    static constexpr std::int64_t T0 = 1709985600;

    void SetUp() override {
        LevelSceneFixture::SetUp();
        clock = std::make_shared<Platform::FixedUtcClock>(T0);
        Platform::UtcClock::SetCurrent(clock);
        Data::MendrelEconomy::Reload();
        UI::ShellLink::Register({});
        engine.AddStartupHook([](Platform::Engine& booted) {
            UI::CanvasPointerTargets::Install(booted);
            UI::MendrelPresentation::Boot(booted);
        });
        engine.RegisterScene("MainScene", [](Platform::Scene& scene) { scene.CreateObject("Home stand-in"); });
    }

    void TearDown() override {
        UI::ShellLink::Register({});
        Input::BoardInputGate::RegisterBlocker({});
        Input::BoardInputGate::RegisterPointerTargets({});
        LevelSceneFixture::TearDown();
        Platform::UtcClock::SetCurrent(nullptr);
        Data::MendrelEconomy::Reload();
    }

    // Writes the level, starts it and steps until the interface is built and the board idle.
    void StartGame(std::string_view picture, int moves = 20, int level = 1) {
        WriteLevel(level, picture, moves);
        Platform::PreferenceStore::Current().SetInt("current_level", level);
        StartLevel(level);
        Step(3);
    }

    void SetLedger(int lives, int gems) {
        auto& store = Platform::PreferenceStore::Current();
        store.SetInt(Data::MendrelEconomy::LivesKey, lives);
        store.SetInt(Data::MendrelEconomy::GemsKey, gems);
        store.SetString(Data::MendrelEconomy::NextKey, "0");
        Data::MendrelEconomy::Reload();
    }

    std::shared_ptr<FakeAccount> SignIn() {
        account = std::make_shared<FakeAccount>();
        Data::AccountState::Register(account);
        return account;
    }
    std::shared_ptr<FakeShell> AddShell() {
        shell = std::make_shared<FakeShell>();
        UI::ShellLink::Register(shell);
        return shell;
    }

    UI::EconomyOverlay& Overlay() const {
        auto overlay = UI::EconomyOverlay::Current();
        if (!overlay) throw std::runtime_error("no store overlay");
        return *overlay;
    }
    // Presses and releases the shown button labelled `label` through the pointer; fails the test when none is.
    void TapButton(const std::string& label) {
        for (const auto& target : Platform::PointerDispatcher::Of(engine)->Targets()) {
            if (!target.button) continue;
            const auto text = UI::EconomyOverlay::ButtonLabel(*target.button);
            if (!text || text->Text() != label) continue;
            const Platform::Vec2 centre{target.rect.x + target.rect.width * 0.5f, target.rect.y + target.rect.height * 0.5f};
            engine.GetInput().PointerDown(centre);
            Step();
            engine.GetInput().PointerUp(centre);
            Step();
            return;
        }
        ADD_FAILURE() << "no button " << label << " on screen";
    }
    std::string Guidance() const { return Overlay().GuidanceText()->Text(); }
    std::string Notice() const { return Overlay().Notice()->Text(); }

    std::shared_ptr<Platform::FixedUtcClock> clock;
    std::shared_ptr<FakeAccount> account;
    std::shared_ptr<FakeShell> shell;
};

}  // namespace Match3::Testing
