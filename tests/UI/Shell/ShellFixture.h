// The whole game headless for the shell's tests: the real scenes and start-up hooks on a 540 x 960
// screen, the ledgers on a temporary preference store, and pointer input on the real buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Input/BoardInputGate.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PointerEvents.h"
#include "Scenes/GameScenes.h"
#include "Support/LedgerFixture.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"
#include "UI/MendrelPresentation.h"

namespace Match3::Testing {

// An account session that also answers the account screen: name, role, status, sign-in and refresh.
class ShellAccountSession : public FakeAccountSession {
public:
    std::string username = "deniz";
    std::string role = "player";
    std::string status = "Profil guncel.";
    struct Auth {
        std::string name;
        std::string password;
        bool registering;
        AuthCompletion done;
    };
    std::vector<Auth> auths;
    std::vector<Completion> refreshes;
    int logouts = 0;

    std::string Status() const override { return status; }
    std::string Username() const override { return username; }
    std::string Role() const override { return role; }
    void Authenticate(const std::string& name, const std::string& password, bool registering,
                      AuthCompletion done) override {
        auths.push_back({name, password, registering, std::move(done)});
    }
    void RefreshProfile(Completion done) override { refreshes.push_back(std::move(done)); }
    void Logout() override { ++logouts; }
};

class ShellFixture : public LedgerFixture {
protected:
    static constexpr float Frame = Platform::FixedStep;
    static constexpr float Width = 540.0f;
    static constexpr float Height = 960.0f;

    void SetUp() override {
        LedgerFixture::SetUp();
        Scenes::RegisterGameScenes(game, Scenes::LevelSceneConfig{.boardView = BoardView()});
        game.AddStartupHook([](Platform::Engine& booted) {
            UI::CanvasPointerTargets::Install(booted);
            UI::MendrelPresentation::Boot(booted);
        });
    }
    void TearDown() override {
        Input::BoardInputGate::RegisterPointerTargets({});
        LedgerFixture::TearDown();
    }
    virtual Scenes::LevelBoardView BoardView() const { return Scenes::LevelBoardView::ZeroTime; }

    void Boot(const std::string& scene) {
        game.Boot(scene);
        Step(3);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.Step(Frame);
    }
    void Wait(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }
    std::string SceneName() { return game.ActiveScene().Name(); }

    // A point of the screen by its fractions (0, 0 = bottom-left).
    static Platform::Vec2 At(float x, float y) { return {Width * x, Height * y}; }
    void Tap(Platform::Vec2 point) {
        game.GetInput().PointerDown(point);
        Step();
        game.GetInput().PointerUp(point);
        Step();
        Step();  // a scene switch asked for in that frame happens at its end
    }
    void Escape() {
        game.GetInput().EscapeDown();
        Step();
    }

    // The shown button whose label reads `label`, topmost last; null when none is shown.
    std::shared_ptr<Platform::Button> FindButton(const std::string& label, Platform::LayoutRect* where = nullptr) {
        std::shared_ptr<Platform::Button> found;
        for (const auto& target : Platform::PointerDispatcher::Of(game)->Targets()) {
            if (!target.button) continue;
            const auto text = UI::EconomyOverlay::ButtonLabel(*target.button);
            if (!text || text->Text() != label) continue;
            found = target.button;
            if (where != nullptr) *where = target.rect;
        }
        return found;
    }
    // Taps the centre of the button reading `label`; a failure when none is shown.
    void TapButton(const std::string& label) {
        Platform::LayoutRect rect;
        const auto button = FindButton(label, &rect);
        ASSERT_NE(button, nullptr) << "no button \"" << label << "\" in " << SceneName();
        Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    }
    // The texts of every label in the shell's open dialog (or home panel), in tree order.
    static std::vector<std::string> Texts(const std::shared_ptr<Platform::GameObject>& root) {
        std::vector<std::string> out;
        if (!root) return out;
        Collect(*root, out);
        return out;
    }
    static bool Shows(const std::shared_ptr<Platform::GameObject>& root, const std::string& text) {
        for (const auto& t : Texts(root)) {
            if (t == text) return true;
        }
        return false;
    }
    std::shared_ptr<UI::GameShell> Shell() { return UI::GameShell::Current(); }
    std::string Body() {
        const auto shell = Shell();
        const auto message = shell ? shell->Message() : nullptr;
        return message ? message->Text() : std::string("<no body>");
    }

    Platform::Engine game{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};

private:
    static void Collect(const Platform::GameObject& node, std::vector<std::string>& out) {
        for (const auto& child : node.GetTransform().Children()) {
            if (const auto label = child->GetComponent<Platform::TextLabel>()) out.push_back(label->Text());
            Collect(*child, out);
        }
    }
};

}  // namespace Match3::Testing
