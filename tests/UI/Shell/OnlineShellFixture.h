// The whole game headless with its real account and release clients talking to a loopback server
// whose replies each test sets: the shell's online screens, driven through their buttons.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Data/AccountClient.h"
#include "Data/NetworkFailure.h"
#include "Data/ReleaseClient.h"
#include "Data/ServerSettings.h"
#include "Platform/Storage/CredentialStore.h"
#include "Support/FakeAccountServer.h"
#include "UI/ShellConnectionDialog.h"
#include "UI/Shell/ShellFixture.h"

namespace Match3::Testing {

class OnlineShellFixture : public ShellFixture {
protected:
    static void SetUpTestSuite() {
        folder = new TempDir();
        authority = new TestAuthority(folder->Path());
    }
    static void TearDownTestSuite() {
        delete authority;
        delete folder;
    }

    void SetUp() override {
        ShellFixture::SetUp();
        server = std::make_unique<FakeAccountServer>(*authority);
        auto settings = std::make_shared<Data::ServerSettings>();
        settings->address = server->Base();
        settings->authorityFile = authority->caFile;
        Data::ServerSettings::SetCurrent(settings);
        credentials = std::make_shared<Platform::CredentialStore>(std::filesystem::path(), false);
        Platform::CredentialStore::SetCurrent(credentials);
        server->On("me", CannedReply{200, ProfileReply("Ayse", 300)});
        game.AddStartupHook([](Platform::Engine& booted) {
            UI::ShellConnectionDialog::Install();
            Data::AccountClient::Boot(booted);
            Data::ReleaseClient::Boot(booted);
        });
    }
    void TearDown() override {
        Data::NetworkFailure::Register({});
        Platform::CredentialStore::SetCurrent(nullptr);
        Data::ServerSettings::SetCurrent(nullptr);
        ShellFixture::TearDown();
    }

    // Starts the game signed in (a stored session the server confirms) on the home screen.
    void BootSignedIn() {
        credentials->Set(Data::AccountClient::TokenKey, "tok");
        Store().SetString(Data::AccountClient::ProfileKey, ProfileJson("Ayse", 300));
        Boot("MainScene");
        ASSERT_TRUE(Settle());
    }
    bool Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Data::AccountClient::Busy()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Step(2);
        return true;
    }
    // Opens the hub from the home screen, or reloads it when it is open.
    void OpenHub(const std::string& community) {
        server->On("community", CannedReply{200, community});
        TapButton(FindButton("KLAN / LIG") ? "KLAN / LIG" : "YENILE");
        ASSERT_TRUE(Settle());
    }
    std::shared_ptr<Platform::GameObject> Dialog() { return Shell()->Dialog(); }
    // Where every shown button reading `label` is, in tree order.
    std::vector<Platform::LayoutRect> Buttons(const std::string& label) {
        std::vector<Platform::LayoutRect> found;
        for (const auto& target : Platform::PointerDispatcher::Of(game)->Targets()) {
            const auto text = target.button ? UI::EconomyOverlay::ButtonLabel(*target.button) : nullptr;
            if (text && text->Text() == label) found.push_back(target.rect);
        }
        return found;
    }
    void TapAt(const Platform::LayoutRect& rect) { Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}); }

    static inline TempDir* folder = nullptr;
    static inline TestAuthority* authority = nullptr;
    std::unique_ptr<FakeAccountServer> server;
    std::shared_ptr<Platform::CredentialStore> credentials;
};

}  // namespace Match3::Testing
