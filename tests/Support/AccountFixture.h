// A world for the account and release clients: the ledger fixture's temporary preference store and
// clock, a credential store on a temporary file, the fake account server, and a headless engine
// stepped until something has happened.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "Data/AccountClient.h"
#include "Data/NetworkFailure.h"
#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Storage/CredentialStore.h"
#include "Support/LedgerFixture.h"
#include "Support/FakeAccountServer.h"
#include "Support/LoopbackHttps.h"
#include "Support/RecordingDialog.h"

namespace Match3::Testing {

class AccountFixture : public LedgerFixture {
protected:
    static void SetUpTestSuite() {
        folder = new TempDir();
        authority = new TestAuthority(folder->Path() / "ca");
    }
    static void TearDownTestSuite() {
        delete authority;
        delete folder;
        authority = nullptr;
        folder = nullptr;
    }

    void SetUp() override {
        LedgerFixture::SetUp();
        server = std::make_unique<FakeAccountServer>(*authority);
        UseServer(server->Base());
        credentials = std::make_shared<Platform::CredentialStore>(dir / "credentials.json", false);
        Platform::CredentialStore::SetCurrent(credentials);
        dialog = std::make_shared<RecordingDialog>();
        Data::NetworkFailure::Register(dialog);
        engine.RegisterScene("MainScene", [](Platform::Scene&) {});
        engine.RegisterScene("LevelScene", [](Platform::Scene&) {});
    }

    void TearDown() override {
        Data::NetworkFailure::Register({});
        Platform::CredentialStore::SetCurrent(nullptr);
        Data::ServerSettings::SetCurrent(nullptr);
        LedgerFixture::TearDown();
    }

    void UseServer(const std::string& address) {
        auto settings = std::make_shared<Data::ServerSettings>();
        settings->address = address;
        settings->authorityFile = authority->caFile;
        Data::ServerSettings::SetCurrent(settings);
    }

    // Starts the engine with the client as the application does.
    std::shared_ptr<Data::AccountClient> Boot() {
        engine.AddStartupHook([](Platform::Engine& e) { Data::AccountClient::Boot(e); });
        engine.Boot("MainScene");
        return Data::AccountClient::Current();
    }

    // Steps frames (sleeping a little between them, so the network moves) until `done` or the limit.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step(Platform::FixedStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Settle(double seconds = 10.0) {
        return StepUntil([] { return !Data::AccountClient::Busy(); }, seconds);
    }

    // Signs in through the server's "auth/login" with the given profile reply.
    std::shared_ptr<Data::AccountClient> SignedIn(const std::string& name = "Ayse", int diamonds = 300) {
        auto client = Boot();
        server->On("auth/login", CannedReply{200, "{\"ok\":true,\"token\":\"tok-" + name + "\",\"profile\":" +
                                                      ProfileJson(name, diamonds) + "}"});
        client->Authenticate(name, "correct horse", false, {});
        EXPECT_TRUE(Settle());
        EXPECT_TRUE(Data::AccountClient::LoggedIn());
        return client;
    }

    static inline TempDir* folder = nullptr;
    static inline TestAuthority* authority = nullptr;
    std::unique_ptr<FakeAccountServer> server;
    std::shared_ptr<Platform::CredentialStore> credentials;
    std::shared_ptr<RecordingDialog> dialog;
};

}  // namespace Match3::Testing
