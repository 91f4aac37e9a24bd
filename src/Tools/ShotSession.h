// One headless run of the whole game for the screen gallery: the game's scenes and start-up hooks on a
// 540 x 960 software-rendered screen, an in-memory preference store, seeded random streams, and
// pointer input on the real buttons and board cells, as a player's finger would give it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/CellPos.h"
#include "Platform/Math/Vector.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Time/Time.h"

namespace Match3::Platform {
class Engine;
class Button;
}  // namespace Match3::Platform

namespace Match3::Tools {

class ShotSession {
public:
    static constexpr float FixedStep = Platform::FixedStep;

    struct Screen {
        int width = 540;
        int height = 960;
    };
    // The screen every session made while it lives uses (the gallery's --size, a shot of another window
    // shape); the one before it comes back when it ends.
    class ScreenScope {
    public:
        explicit ScreenScope(Screen screen);
        ScreenScope(const ScreenScope&) = delete;
        ScreenScope& operator=(const ScreenScope&) = delete;
        ~ScreenScope();

    private:
        Screen _before;
    };
    static Screen CurrentScreen();

    struct Setup {
        int width = CurrentScreen().width;
        int height = CurrentScreen().height;
        int level = 1;           // the saved level the scene plays
        std::uint64_t seed = 7;  // every random stream
        int diamonds = 100;
        int lives = 5;
    };

    explicit ShotSession(const Setup& setup);
    ShotSession(const ShotSession&) = delete;
    ShotSession& operator=(const ShotSession&) = delete;
    ~ShotSession();

    // Boots the engine on `scene` and runs frames until the level (if any) has settled.
    void Boot(const std::string& scene);
    void Step(int frames = 1);
    void Wait(float seconds) { Step(static_cast<int>(seconds / FixedStep + 0.5f)); }

    // Presses and releases at a screen point (pixels, origin bottom-left) over a few frames.
    void Tap(Platform::Vec2 point);
    // Taps the centre of the shown button whose label reads `label`; throws std::runtime_error when none does.
    void TapButton(const std::string& label);
    // A swipe or tap on board cells through the board's own cell-to-screen mapping.
    void SwipeCells(Grid::CellPos from, Grid::CellPos to);
    void TapCell(Grid::CellPos cell);
    // The screen point of a board cell's centre; throws std::runtime_error without a board.
    Platform::Vec2 CellOnScreen(Grid::CellPos cell);
    // Steps until the turn engine is idle (at most `maxFrames`); false when it never was.
    bool StepUntilIdle(int maxFrames = 1200);

    // Draws the current frame and writes it as a PNG; throws std::runtime_error when it cannot.
    void Save(const std::filesystem::path& file);

    // The level's end as the bus told it since Boot.
    bool Won() const { return _won; }
    bool Lost() const { return _lost; }
    // Plays bot moves through pointer input until the level ends or `maxMoves` were played; `greedy`
    // picks the bot's best move, otherwise the first legal one (a careless player).
    void PlayOut(bool greedy, int maxMoves = 60);

    Platform::Engine& GetEngine() { return *_engine; }
    // The shown button whose label reads `label`, or null.
    std::shared_ptr<Platform::Button> FindButton(const std::string& label);

private:
    void OnWon(const Core::GameWonEvent&) { _won = true; }
    void OnLost(const Core::GameLostEvent&) { _lost = true; }

    std::uint64_t _seed;
    bool _won = false;
    bool _lost = false;
    std::shared_ptr<Platform::PreferenceStore> _prefs;
    std::unique_ptr<Platform::Engine> _engine;
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::Tools
