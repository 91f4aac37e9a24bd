// A clean world for the static ledgers: a preference store on a temporary file, a clock that stands
// still until moved, no account session, and a headless engine for the calls that need one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Data/AccountState.h"
#include "Data/HomeNotice.h"
#include "Data/MendrelEconomy.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/UtcClock.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {

// Stands in for the account client: answers LoggedIn/Busy as set and records every action sent.
class FakeAccountSession : public Data::IAccountSession {
public:
    struct Sent {
        std::string action;
        std::string sku;
        Completion done;
    };

    bool loggedIn = true;
    bool busy = false;
    std::vector<Sent> sent;

    bool LoggedIn() const override { return loggedIn; }
    bool Busy() const override { return busy; }
    void Action(const std::string& action, const std::string& sku, Completion done) override {
        sent.push_back({action, sku, std::move(done)});
    }
};

class LedgerFixture : public ::testing::Test {
protected:
    // 2024-03-09 12:00:00 UTC.
    static constexpr std::int64_t T0 = 1709985600;

    void SetUp() override {
        clock = std::make_shared<Platform::FixedUtcClock>(T0);
        Platform::UtcClock::SetCurrent(clock);
        Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(PrefsFile()));
        Data::AccountState::Register({});
        Data::MendrelEconomy::Reload();
        Data::HomeNotice::Take();
    }

    void TearDown() override {
        Data::AccountState::Register({});
        Platform::PreferenceStore::SetCurrent(nullptr);
        Platform::UtcClock::SetCurrent(nullptr);
        Data::MendrelEconomy::Reload();
    }

    std::filesystem::path PrefsFile() const { return dir / "prefs.json"; }
    Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }
    // What a restarted game would read from disk.
    std::unique_ptr<Platform::PreferenceStore> StoreOnDisk() const {
        return std::make_unique<Platform::PreferenceStore>(PrefsFile());
    }

    std::shared_ptr<FakeAccountSession> SignIn() {
        auto session = std::make_shared<FakeAccountSession>();
        Data::AccountState::Register(session);
        sessions.push_back(session);
        return session;
    }

    // Writes guest ledger keys as an earlier run would have left them, then reloads.
    void StoreLedger(int lives, int gems, const std::string& next) {
        Store().SetInt(Data::MendrelEconomy::LivesKey, lives);
        Store().SetInt(Data::MendrelEconomy::GemsKey, gems);
        Store().SetString(Data::MendrelEconomy::NextKey, next);
        Data::MendrelEconomy::Reload();
    }

    TempDir dir;
    LogCapture log;
    std::shared_ptr<Platform::FixedUtcClock> clock;
    std::vector<std::shared_ptr<FakeAccountSession>> sessions;
    Platform::Engine engine{Platform::EngineOptions{.headless = true}};
};

}  // namespace Match3::Testing
