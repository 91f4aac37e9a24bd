// The whole game headless (the gallery's session: real scenes, start-up hooks and pointer input)
// against the real mendrel-server on loopback, with frames stepped until the network has answered.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Core/TransitionManager.h"
#include "Data/AccountClient.h"
#include "Data/ServerSettings.h"
#include "Platform/Storage/CredentialStore.h"
#include "Platform/System/UtcClock.h"
#include "Support/TestSupport.h"
#include "Tools/LocalServer.h"
#include "Tools/ShotSession.h"

namespace Match3::Testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::UtcClock::SetCurrent(nullptr);
        server = std::make_unique<Tools::LocalServer>(MENDREL_SERVER_BINARY, dir / "server");
        UseServer(server->Address(), server->Authority());
        Platform::CredentialStore::SetCurrent(std::make_shared<Platform::CredentialStore>(std::filesystem::path(), false));
    }
    void TearDown() override {
        server.reset();
        Data::ServerSettings::SetCurrent(nullptr);
        Platform::CredentialStore::SetCurrent(nullptr);
    }

    static void UseServer(const std::string& address, const std::filesystem::path& authority) {
        auto settings = std::make_shared<Data::ServerSettings>();
        settings->address = address;
        settings->authorityFile = authority;
        Data::ServerSettings::SetCurrent(settings);
    }

    // Steps the game until `done` holds (at most 20 s), then three frames more.
    bool Await(Tools::ShotSession& game, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        game.Step(3);
        return true;
    }
    bool Settle(Tools::ShotSession& game) {
        return Await(game, [] { return !Data::AccountClient::Busy(); });
    }

    // Boots on the home screen and registers "Oyuncu" there.
    void SignUp(Tools::ShotSession& game) {
        game.Boot(Core::TransitionManager::MainSceneName);
        std::optional<bool> signedIn;
        Data::AccountClient::Current()->Authenticate("Oyuncu", "a long password", true,
                                                     [&](bool ok, const std::string&) { signedIn = ok; });
        ASSERT_TRUE(Await(game, [&] { return signedIn.has_value(); }));
        ASSERT_TRUE(*signedIn);
        Core::TransitionManager::LoadMainScene(game.GetEngine());
        game.Wait(0.5f);
    }

    TempDir dir;
    LogCapture log;
    std::unique_ptr<Tools::LocalServer> server;
};

}  // namespace Match3::Testing
