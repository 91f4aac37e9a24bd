// Shell shots, each driven through the real buttons of a headless game.
#include "Tools/ShellShots.h"

#include <cstdint>
#include <stdexcept>

#include "Core/TransitionManager.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tools/ShotSession.h"
#include "UI/Shell/GameShell.h"
#include "UI/Shell/VictoryScreen.h"

namespace Match3::Tools {
namespace {

constexpr const char* Main = Core::TransitionManager::MainSceneName;
// Boot treats this name specially: it asks the ledger for an attempt and steps until the board is
// idle, and does neither for Main.
constexpr const char* Level = Core::TransitionManager::LevelSceneName;

// Setup reads its width and height from CurrentScreen() as it is built, so a ScreenScope meant for
// the shot has to exist before this is called.
ShotSession::Setup At(int level) {
    ShotSession::Setup setup;
    setup.level = level;
    return setup;
}

// Writes to whichever store is current. The ShotSession constructor makes its in-memory store the
// current one, so call this after the session is made, and before Boot so that the scene starts
// with the values in place.
void SetReward(const char* key, int value) {
    Platform::PreferenceStore::Current().SetInt(key, value);
}

// The home screen after `renovations` renovations, with a few stars and a streak to show.
void HomeAt(const std::filesystem::path& file, int renovations) {
    ShotSession game(At(4));
    SetReward(Data::MendrelRewards::RenovationsKey, renovations);
    SetReward(Data::MendrelRewards::StarsKey, 2);
    SetReward(Data::MendrelRewards::StreakKey, 3);
    game.Boot(Main);
    game.Wait(0.6f);  // the details pop in
    game.Save(file);
}

void Pause(const std::filesystem::path& file) {
    ShotSession game(At(7));
    game.Boot(Level);
    // Buttons are found by their exact label, so a changed label makes the shot fail with an
    // exception instead of saving the wrong screen.
    game.TapButton("DURAKLAT");
    game.Wait(0.3f);
    game.Save(file);
}

// The victory screen after level 1, won by the bot through pointer input (a new seed until it wins).
void VictoryAfterPlay(const std::filesystem::path& file) {
    constexpr int Tries = 40;
    // Seeds 1 to 40 are tried in order, so the same build settles on the same winning seed. Each
    // pass makes a whole new session, which is destroyed before the next one starts.
    for (int attempt = 1; attempt <= Tries; ++attempt) {
        ShotSession::Setup setup = At(1);
        // This one seed drives both the game's random streams and the bot that PlayOut creates.
        setup.seed = static_cast<std::uint64_t>(attempt);
        ShotSession game(setup);
        game.Boot(Level);
        game.PlayOut(true);
        // PlayOut also returns normally after a loss or when its move limit is reached, so the win
        // has to be asked for.
        if (!game.Won()) continue;
        game.Wait(UI::VictoryScreen::SettleSeconds);
        game.Save(file);
        return;
    }
    throw std::runtime_error("level 1 was never won");
}

// The victory screen a moment after it opened: the second star in flight.
void VictoryStars(const std::filesystem::path& file) {
    ShotSession game(At(3));
    game.Boot(Level);
    // No move is played in this shot, so the saved progress is moved on by hand before the dialog
    // opens, as a win would leave it.
    Data::SaveSystem::UnlockNextLevel();
    if (const auto shell = UI::GameShell::Current()) shell->Victory(3);
    // The delay plus one step is the moment the second star sets off; half of a star's flight time
    // then catches it midway.
    game.Wait(UI::VictoryScreen::StarDelay + UI::VictoryScreen::StarStep + UI::VictoryScreen::StarSeconds * 0.5f);
    game.Save(file);
}

// The first frame drawn after OYNA on the home screen.
void LevelEntry(const std::filesystem::path& file) {
    ShotSession game(At(7));
    game.Boot(Main);
    // The label carries the saved level, so its 7 must change together with At(7). The escaped
    // bytes are a UTF-8 middle dot, and the space after them ends the hex escape.
    game.TapButton("OYNA  \xC2\xB7  BOLUM 7");
    auto& engine = game.GetEngine();
    // The tap itself has already run four frames. At most ten more follow, one at a time, and the
    // loop stops as soon as the scene has started; a Wait here would run on into the fade and lose
    // the first frame.
    for (int i = 0; i < 10 && !engine.SceneStarted(); ++i) game.Step();
    game.Save(file);
}

// The victory screen after the last level, as a won level leaves it (progress already at its end).
void VictoryAfterLast(const std::filesystem::path& file) {
    ShotSession game(At(40));
    SetReward(Data::MendrelRewards::StreakKey, 12);
    game.Boot(Level);
    Data::SaveSystem::UnlockNextLevel();
    if (const auto shell = UI::GameShell::Current()) shell->Victory(40);
    game.Wait(UI::VictoryScreen::SettleSeconds);
    game.Save(file);
}

void Connection(const std::filesystem::path& file) {
    ShotSession game(At(7));
    game.Boot(Level);
    if (const auto shell = UI::GameShell::Current()) {
        // The callback is empty because the shot sends no input once the dialog is open.
        shell->NetworkFailure("Sunucuya ulasilamadi (zaman asimi).", [] {});
    }
    game.Wait(0.3f);
    game.Save(file);
}

// A home button's screen, optionally after tapping one of its own buttons.
void Screen(const std::filesystem::path& file, const char* home, const char* then = nullptr) {
    ShotSession game(At(4));
    SetReward(Data::MendrelRewards::StarsKey, 4);
    game.Boot(Main);
    game.TapButton(home);
    // The second button is looked up right after the four frames of the first tap, so it has to be
    // on screen by then or TapButton throws.
    if (then != nullptr) game.TapButton(then);
    game.Wait(0.4f);
    game.Save(file);
}

void AccountGuest(const std::filesystem::path& file) {
    ShotSession game(At(4));
    game.Boot(Main);
    game.TapButton("HESAP");
    game.Wait(0.3f);
    auto& input = game.GetEngine().GetInput();
    // At() filled the session's size from the same CurrentScreen(), so these match the window the
    // game runs in.
    const float width = static_cast<float>(ShotSession::CurrentScreen().width);
    const float height = static_cast<float>(ShotSession::CurrentScreen().height);
    // The fields are tapped by position, as fractions of the screen measured from the bottom: on a
    // 960-pixel-high screen the name is at about 586 and the password below it at about 490. Each
    // tap comes before its TypeText so that the text goes to that field, and the Step after it
    // gives the game a frame to take the text in.
    game.Tap({width * 0.5f, height * 0.61f});
    input.TypeText("kaptan_derya");
    game.Step();
    game.Tap({width * 0.5f, height * 0.51f});
    input.TypeText("gizli-sifre-42");
    game.Step();
    game.Wait(0.2f);
    game.Save(file);
}

}  // namespace

std::vector<GalleryShot> ShellShots() {
    using Path = const std::filesystem::path&;
    // Each name is also the picture's file name, with .png added, and what a caller gives to
    // choose single shots, so names have to be unique and usable in a path.
    return {
        {"home-0", "the home screen on a fresh start: the mansion, no garden details", [](Path f) { HomeAt(f, 0); }},
        {"home-3", "the home screen after three renovations: three garden details", [](Path f) { HomeAt(f, 3); }},
        {"home-6", "the home screen after six renovations: the harbour with six details", [](Path f) { HomeAt(f, 6); }},
        {"home-landscape", "the home screen after three renovations in a 1280 x 720 window",
         [](Path f) {
             // The scope must come before HomeAt, whose session takes its size from it. It ends
             // with the lambda, so later shots get the previous screen back.
             const ShotSession::ScreenScope scope({1280, 720});
             HomeAt(f, 3);
         }},
        {"pause", "the pause menu over level 7", Pause},
        {"victory", "the victory screen after level 1, won by the bot through pointer input", VictoryAfterPlay},
        {"victory-40", "the victory screen after the last level", VictoryAfterLast},
        {"victory-stars", "the victory screen while its stars fly in and its reward counts up", VictoryStars},
        {"level-entry", "the first frame drawn after OYNA, fading in from the dimmed backdrop", LevelEntry},
        {"connection", "the connection dialog over a level", Connection},
        {"rewards", "the rewards screen after claiming the daily gift",
         [](Path f) { Screen(f, "ODULLER", "GUNLUK HEDIYEYI AL"); }},
        {"tasks", "the estate tasks screen", [](Path f) { Screen(f, "GELISTIR"); }},
        {"settings", "the settings screen", [](Path f) { Screen(f, "AYARLAR"); }},
        {"account-guest", "the sign-in form with a name and a masked password typed", AccountGuest},
    };
}

}  // namespace Match3::Tools
