// Online shots: accounts made on a throwaway local server, then the real screens driven by their buttons.
#include "Tools/OnlineShots.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Core/TransitionManager.h"
#include "Data/AccountClient.h"
#include "Data/LevelLoader.h"
#include "Data/MendrelRewards.h"
#include "Data/ReleaseClient.h"
#include "Data/ServerSettings.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Storage/CredentialStore.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/MoveList.h"
#include "Tools/Bot.h"
#include "Tools/LocalServer.h"
#include "Tools/ShotSession.h"

namespace Match3::Tools {
namespace {

// Shared by every account the shots make, the admin included, so SignIn needs only a name.
constexpr const char* Password = "gizli-sifre-42";

// A local server in a temporary folder, used by the clients for the life of the object.
class OnlineWorld {
public:
    // Points the process-wide settings and credential store at this server. Each shot therefore
    // creates its world before its ShotSession; the reverse order of destruction also ends the
    // game before the server and its folder go.
    OnlineWorld() {
        // The process id separates concurrent runs, the counter the worlds within one run, so no
        // two share a data folder.
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("mendrel-shots-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        server = std::make_unique<LocalServer>(LocalServer::DefaultBinary(), folder);
        auto settings = std::make_shared<Data::ServerSettings>();
        // Address and authority are read only after the LocalServer constructor has returned, when
        // the server is ready.
        settings->address = server->Address();
        settings->authorityFile = server->Authority();
        Data::ServerSettings::SetCurrent(settings);
        // A session of its own, in memory: no shot signs in with another shot's token.
        Platform::CredentialStore::SetCurrent(std::make_shared<Platform::CredentialStore>(std::filesystem::path(), false));
    }
    ~OnlineWorld() {
        // The process is stopped before its data folder is deleted below, so it cannot be writing
        // there during the removal.
        server.reset();
        Data::ServerSettings::SetCurrent(nullptr);
        Platform::CredentialStore::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LocalServer& Server() { return *server; }

private:
    std::filesystem::path folder;
    std::unique_ptr<LocalServer> server;
};

// Steps the game, giving the network real time, until `done`; throws after 30 s.
void Await(ShotSession& game, const std::function<bool()>& done) {
    // A steady clock, so a change of the system time neither shortens nor stretches the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) throw std::runtime_error("the local server did not answer in time");
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits until the account client has no request running. The helpers below call it before sending
// their own, so that requests do not overlap.
void Settle(ShotSession& game) {
    Await(game, [] { return !Data::AccountClient::Busy(); });
}

// Looked up on each call rather than kept; throws when there is no current client, for instance
// before the game is booted.
Data::AccountClient& Client() {
    const auto client = Data::AccountClient::Current();
    if (!client) throw std::runtime_error("no account client");
    return *client;
}

// `registering` true makes a new account, false enters an existing one. The empty optional means
// "no answer yet", apart from a refusal, which is false. The callback writes to this local, so the
// function must stay in Await until it has run.
void SignIn(ShotSession& game, const std::string& name, bool registering) {
    Settle(game);
    std::optional<bool> result;
    Client().Authenticate(name, Password, registering, [&](bool ok, const std::string&) { result = ok; });
    Await(game, [&] { return result.has_value(); });
    if (!*result) throw std::runtime_error("signing in as " + name + " failed: " + Client().Status());
}

// Sends one named action and turns the callback's answer into a return or an exception, in the
// same way as SignIn.
void Act(ShotSession& game, const std::string& action) {
    Settle(game);
    std::optional<bool> result;
    Client().Action(action, "", [&](bool ok) { result = ok; });
    Await(game, [&] { return result.has_value(); });
    if (!*result) throw std::runtime_error(action + " failed: " + Client().Status());
}

// A win of the attempt the server opened, without continues (so the shots show the same balances on
// every run): the bot plays the attempt on the rule core, with tie-breaking streams tried in turn
// until one wins within the level's moves.
std::string WinningMoves(const Grid::LevelData& level, std::uint64_t seed, int streak) {
    // Only the bot's stream changes between tries; level, seed and streak stay those of the
    // attempt, so each try faces the same starting conditions.
    for (std::uint64_t botSeed = 1; botSeed <= 64; ++botSeed) {
        GameLogic::LevelPlay play(level, seed, streak);
        Bot bot(botSeed);
        std::vector<GameLogic::PlayedMove> moves;
        while (!play.Won() && !play.Lost()) {
            const auto move = bot.Choose(play.Model());
            if (!move) break;
            const bool tap = move->kind == BotMove::Kind::Tap;
            // A refused move ends this try, and so does a bot with no move to offer. A move is
            // recorded only once accepted, so the list holds just what was really played.
            if (!(tap ? play.Tap(move->from) : play.Swipe(move->from, move->to))) break;
            moves.push_back(tap ? GameLogic::PlayedMove::Tap(move->from) : GameLogic::PlayedMove::Swap(move->from, move->to));
        }
        // A lost or broken-off try falls through to the next bot seed; after 64 of them the
        // function throws.
        if (play.Won()) return GameLogic::MoveList::Format(moves);
    }
    throw std::runtime_error("the bot found no win of level " + std::to_string(level.level_number));
}

// Each round opens an attempt, solves it offline with WinningMoves and sends the move list as the
// win. The level comes from the attempt, and the streak is read anew each round, because both may
// differ after a win.
void Wins(ShotSession& game, int count) {
    for (int i = 0; i < count; ++i) {
        Act(game, "start");
        const auto attempt = Client().Attempt();
        if (!attempt) throw std::runtime_error("start answered without the attempt's seed");
        const std::string moves =
            WinningMoves(Data::LevelLoader::Load(attempt->level), attempt->seed, Data::MendrelRewards::Streak());
        std::optional<bool> result;
        Client().Win(moves, [&](bool ok) { result = ok; });
        Await(game, [&] { return result.has_value(); });
        if (!*result) throw std::runtime_error("win failed: " + Client().Status());
    }
}

// Callers fill only what the action uses: "create" passes a name, "join" a clan id, "claim" a
// step, and the rest stay "" or 0.
void Clan(ShotSession& game, const std::string& action, const std::string& name, int clan, int step) {
    Settle(game);
    std::optional<bool> result;
    Client().Clan(action, name, clan, step, [&](bool ok, const std::string&) { result = ok; });
    Await(game, [&] { return result.has_value(); });
    if (!*result) throw std::runtime_error("clan " + action + " failed: " + Client().Status());
}

// Settles on both sides of the logout: first so no earlier request is cut off, then so the next
// SignIn starts from a finished one.
void SignOut(ShotSession& game) {
    Settle(game);
    Client().Logout();
    Settle(game);
    game.Step(2);
}

// Back to a freshly built home screen with the signed-in account's values.
void Home(ShotSession& game) {
    // Pending answers must arrive first, so that the new scene is built from the account's latest
    // values.
    Settle(game);
    Core::TransitionManager::LoadMainScene(game.GetEngine());
    game.Wait(0.6f);
}

void AccountSignedIn(const std::filesystem::path& file) {
    OnlineWorld world;
    // The verb reads the password from its input, ended by a newline. The account then exists
    // already, which is why SignIn below is called with `registering` false.
    if (world.Server().RunVerb({"add-admin", "Kaptan"}, std::string(Password) + "\n") != 0) {
        throw std::runtime_error("the admin account could not be made");
    }
    ShotSession game(ShotSession::Setup{});
    game.Boot(Core::TransitionManager::MainSceneName);
    SignIn(game, "Kaptan", false);
    Wins(game, 3);
    Home(game);
    game.TapButton("HESAP");
    game.Wait(0.4f);
    game.Save(file);
}

void SocialRanking(const std::filesystem::path& file) {
    OnlineWorld world;
    ShotSession game(ShotSession::Setup{});
    game.Boot(Core::TransitionManager::MainSceneName);
    // The win counts differ from each other and from Kaptan's 3, so no two players tie; by wins
    // Kaptan stands third, after Deniz with 6 and Bora with 4.
    const std::pair<const char*, int> players[] = {{"Deniz", 6}, {"Ekin", 2}, {"Bora", 4}, {"Ada", 1}};
    for (const auto& [name, wins] : players) {
        SignIn(game, name, true);
        Wins(game, wins);
        SignOut(game);
    }
    // Signed in last and not signed out, so the ranking is shown from Kaptan's side.
    SignIn(game, "Kaptan", true);
    Wins(game, 3);
    Home(game);
    game.TapButton("KLAN / LIG");
    // Opening the hub may start a request; the shot waits for it to finish before the picture is
    // saved.
    Settle(game);
    game.Wait(0.4f);
    game.Save(file);
}

void SocialClan(const std::filesystem::path& file) {
    OnlineWorld world;
    ShotSession game(ShotSession::Setup{});
    game.Boot(Core::TransitionManager::MainSceneName);
    SignIn(game, "Deniz", true);
    Clan(game, "create", "Kuzey Yildizi", 0, 0);
    // The wins come before the claim of step 10, and after the clan is created, so they are made
    // by a member.
    Wins(game, 12);
    Clan(game, "claim", "", 0, 10);
    SignOut(game);
    // A second account joins the clan, so the shot shows a member who did not found it.
    SignIn(game, "Kaptan", true);
    std::optional<int> clanId;
    Client().Community([&](bool ok, const std::optional<Data::AccountReply>& reply) {
        // Sets a value on every path, 0 for a failed call or an empty list; otherwise the Await
        // below would run to its time limit.
        clanId = ok && reply && reply->clans && !reply->clans->empty() ? reply->clans->front().id : 0;
    });
    Await(game, [&] { return clanId.has_value(); });
    Clan(game, "join", "", *clanId, 0);
    Wins(game, 2);
    Home(game);
    game.TapButton("KLAN / LIG");
    Settle(game);
    game.TapButton("KLANIM");
    game.Wait(0.4f);
    game.Save(file);
}

// Signing in and building the home screen need the server, so both are done before it is stopped.
void ConnectionRetry(const std::filesystem::path& file) {
    OnlineWorld world;
    ShotSession game(ShotSession::Setup{});
    game.Boot(Core::TransitionManager::MainSceneName);
    SignIn(game, "Kaptan", true);
    Home(game);
    world.Server().Stop();  // the server goes away while the player claims a reward
    game.TapButton("ODULLER");
    game.TapButton("GUNLUK HEDIYEYI AL");
    // The claim's request has to end, here by failing, before the result can show on the screen.
    Settle(game);
    game.Wait(0.4f);
    game.Save(file);
}

// The release is published before the game boots, so the check already finds it. No account is
// needed for this shot.
void SettingsUpdate(const std::filesystem::path& file) {
    OnlineWorld world;
    const std::string package = "https://127.0.0.1/mendrel-match/releases/mendrel-match-9.9.0.apk";
    if (world.Server().RunVerb({"publish-release", "--version", "9.9.0", "--apk-url", package}) != 0) {
        throw std::runtime_error("the release could not be published");
    }
    ShotSession game(ShotSession::Setup{});
    game.Boot(Core::TransitionManager::MainSceneName);
    // Settle watches only the account client, so the release check gets a wait of its own.
    Await(game, [] {
        const auto release = Data::ReleaseClient::Current();
        return release && !release->IsChecking();
    });
    game.TapButton("AYARLAR");
    game.Wait(0.4f);
    game.Save(file);
}

}  // namespace

// Building the list starts no server; each function creates its own world when it is called with
// the file to write.
std::vector<GalleryShot> OnlineShots() {
    return {
        {"account-signed-in", "the account screen of a signed-in admin, against a local server", AccountSignedIn},
        {"social-ranking", "the player ranking of the social hub, against a local server", SocialRanking},
        {"social-clan", "the clan tab of a member whose clan has claimed its first chest", SocialClan},
        {"connection-retry", "the connection dialog after the server went away during a claim", ConnectionRetry},
        {"settings-update", "the settings screen after the release check found a newer build", SettingsUpdate},
    };
}

}  // namespace Match3::Tools
