// End-to-end world: the real mendrel-server on loopback and one or more "devices", each with its own
// data folder (preferences, private credential file) and a headless engine running the game's
// account and release clients as the application starts them. Devices run one at a time, as the
// clients and ledgers are process-wide. Every frame stepped is timed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Data/AccountClient.h"
#include "Data/AccountState.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/NetworkFailure.h"
#include "Data/ReleaseClient.h"
#include "Data/SaveSystem.h"
#include "Data/ServerSettings.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/CredentialStore.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"
#include "Support/RecordingDialog.h"
#include "Support/TestSupport.h"
#include "Tools/LocalServer.h"

namespace Match3::Testing {

// Lets a test play one player's device against a running server by stepping a headless engine
// until the network has answered. A device is opened with Start, which points the process-wide
// stores, dialog and ledger at its own folder and boots the clients. Requests then go out through
// Act, Win or Authenticate, and each of them pumps frames through StepUntil until its callback or
// a deadline ends the wait. The fixture below starts the server, publishes its address before any
// device boots, and closes the devices before the server goes.
class Device {
public:
    explicit Device(std::filesystem::path folder) : dataDir(std::move(folder)) {
        std::filesystem::create_directories(dataDir);
    }
    ~Device() { Close(); }

    // Makes this device's stores current and starts its engine with the clients.
    void Start(bool withRelease = false) {
        // Makes Start usable as a relaunch: the old engine goes first, and the new stores open the
        // same two files in dataDir.
        Close();
        prefs = std::make_shared<Platform::PreferenceStore>(dataDir / "prefs.json");
        Platform::PreferenceStore::SetCurrent(prefs);
        credentials = std::make_shared<Platform::CredentialStore>(dataDir / "credentials.json", false);
        Platform::CredentialStore::SetCurrent(credentials);
        // Comes after the store switch, because the ledger is process-wide and would otherwise
        // still hold the numbers of the device that ran before.
        Data::MendrelEconomy::Reload();
        dialog = std::make_shared<RecordingDialog>();
        Data::NetworkFailure::Register(dialog);
        engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{.headless = true});
        // Both scenes are empty: the clients need the names to exist, not any content.
        engine->RegisterScene("MainScene", [](Platform::Scene&) {});
        engine->RegisterScene("LevelScene", [](Platform::Scene&) {});
        // Has to be added before Boot below, which is what starts the clients.
        engine->AddStartupHook([withRelease](Platform::Engine& e) {
            Data::AccountClient::Boot(e);
            if (withRelease) Data::ReleaseClient::Boot(e);
        });
        engine->Boot("MainScene");
    }
    // The game closes: its engine and clients go, the files stay.
    void Close() {
        // A device that was never started, or is already closed, leaves the process-wide
        // registrations alone, so the destructor may safely follow an explicit Close.
        if (!engine) return;
        engine.reset();
        Data::AccountState::Register({});
        Data::NetworkFailure::Register({});
    }

    Data::AccountClient& Client() { return *Data::AccountClient::Current(); }
    Platform::Engine& Engine() { return *engine; }

    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame. The deadline is wall-clock time, while the engine advances by the same
    // FixedStep per frame.
    bool StepUntil(const std::function<bool()>& done, double seconds = 15.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            const auto start = std::chrono::steady_clock::now();
            engine->Step(Platform::FixedStep);
            // Only the engine's step is timed; the sleep below stays out of the measurement.
            longestFrame = std::max(longestFrame,
                                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The default of 25 s outlasts the 20 s after which a request times out, so a stalled request
    // can end within the wait.
    bool Settle(double seconds = 25.0) {
        return StepUntil([] { return !Data::AccountClient::Busy(); }, seconds);
    }

    // Sends one action and waits: its completion's value, or none when the connection dialog opened.
    std::optional<bool> Act(const std::string& action, const std::string& sku = "") {
        std::optional<bool> result;
        // Counted before sending, so a dialog that opens at once is still noticed: with 2 shown
        // earlier, the wait ends at 3. Earlier dialogs don't end it.
        const std::size_t dialogs = dialog->shown.size();
        Client().Action(action, sku, [&](bool ok) { result = ok; });
        StepUntil([&] { return result.has_value() || dialog->shown.size() > dialogs; }, 25.0);
        // The callback or dialog can come while the client is still busy; this lets it finish
        // before the test looks at the results.
        Settle();
        return result;
    }
    // Sends "win" with its move list and waits, as Act does.
    std::optional<bool> Win(const std::string& moves) {
        std::optional<bool> result;
        const std::size_t dialogs = dialog->shown.size();
        Client().Win(moves, [&](bool ok) { result = ok; });
        StepUntil([&] { return result.has_value() || dialog->shown.size() > dialogs; }, 25.0);
        Settle();
        return result;
    }
    // False means either a refusal or no answer within 25 s. In the second case `message` is left
    // as it was.
    bool Authenticate(const std::string& name, const std::string& password, bool registerAccount,
                      std::string* message = nullptr) {
        std::optional<bool> result;
        Client().Authenticate(name, password, registerAccount, [&](bool ok, const std::string& text) {
            result = ok;
            if (message) *message = text;
        });
        StepUntil([&] { return result.has_value(); }, 25.0);
        return result.value_or(false);
    }

    std::filesystem::path dataDir;
    std::shared_ptr<Platform::PreferenceStore> prefs;
    std::shared_ptr<Platform::CredentialStore> credentials;
    std::shared_ptr<RecordingDialog> dialog;
    std::unique_ptr<Platform::Engine> engine;
    // In seconds, and kept across Close and Start; a test that wants the peak of one phase sets it
    // to 0 first.
    double longestFrame = 0.0;
};

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops a clock that an earlier test may have left current.
        Platform::UtcClock::SetCurrent(nullptr);
        server = std::make_unique<Tools::LocalServer>(MENDREL_SERVER_BINARY, dir / "server");
        UseServer(server->Address(), server->Authority());
    }
    void TearDown() override {
        for (auto& device : devices) {
            // Zero means that the device never stepped a frame, so there is nothing to report.
            if (device->longestFrame > 0.0) {
                RecordProperty("longest_frame_ms", std::to_string(device->longestFrame * 1000.0));
                std::printf("[ online ] longest frame on %s: %.2f ms\n", device->dataDir.filename().c_str(),
                            device->longestFrame * 1000.0);
            }
            device->Close();
        }
        devices.clear();
        server.reset();
        Data::ServerSettings::SetCurrent(nullptr);
        Platform::CredentialStore::SetCurrent(nullptr);
        Platform::PreferenceStore::SetCurrent(nullptr);
        Data::MendrelEconomy::Reload();
    }

    // Publishes a fresh settings object, and may be called again mid-test to send an already
    // running device to another server.
    void UseServer(const std::string& address, const std::filesystem::path& authority) {
        auto settings = std::make_shared<Data::ServerSettings>();
        settings->address = address;
        settings->authorityFile = authority;
        Data::ServerSettings::SetCurrent(settings);
    }

    // The device is not started yet. The vector holds pointers, so the returned reference stays
    // valid when more devices are added.
    Device& NewDevice(const std::string& name) {
        devices.push_back(std::make_unique<Device>(dir / name));
        return *devices.back();
    }

    // A fresh device signed in to a new account.
    Device& Registered(const std::string& name, const std::string& password = "a long password") {
        Device& device = NewDevice(name + "-device");
        device.Start();
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value; the test goes on after a failed registration.
        EXPECT_TRUE(device.Authenticate(name, password, true)) << device.Client().Status();
        return device;
    }

    // Declared first and so destroyed last, after the server and devices whose folders lie inside
    // it.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<Tools::LocalServer> server;
    std::vector<std::unique_ptr<Device>> devices;
};

}  // namespace Match3::Testing
