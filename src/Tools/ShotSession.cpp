// The gallery's headless game run.
#include "Tools/ShotSession.h"

#include <stdexcept>

#include "App/Application.h"
#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/TransitionManager.h"
#include "Data/HomeNotice.h"
#include "Data/MendrelEconomy.h"
#include "Data/SaveSystem.h"
#include "GameLogic/BoardController.h"
#include "Grid/CellTypeParser.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/System/Random.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/PointerEvents.h"
#include "Tools/Bot.h"
#include "Tools/BotMoves.h"
#include "UI/EconomyOverlay.h"

namespace Match3::Tools {
namespace {

// The one screen size shared by ScreenScope, CurrentScreen() and the defaults of Setup. Being a
// static inside the function, it is made on first use and starts at 540 x 960.
ShotSession::Screen& ScreenSlot() {
    static ShotSession::Screen screen;
    return screen;
}

}  // namespace

// _before copies the old size before the body overwrites it. Scopes therefore nest: 540 x 960
// becomes 1280 x 720 inside an inner scope and returns when that one ends, provided they end in
// reverse order.
ShotSession::ScreenScope::ScreenScope(Screen screen) : _before(ScreenSlot()) { ScreenSlot() = screen; }

ShotSession::ScreenScope::~ScreenScope() { ScreenSlot() = _before; }

ShotSession::Screen ShotSession::CurrentScreen() { return ScreenSlot(); }

ShotSession::ShotSession(const Setup& setup) : _seed(setup.seed) {
    // An in-memory store: the gallery never reads or writes the player's progress.
    _prefs = std::make_shared<Platform::PreferenceStore>(std::filesystem::path());
    _prefs->SetInt(Data::SaveSystem::KEY_LEVEL, setup.level);
    _prefs->SetInt(Data::MendrelEconomy::GemsKey, setup.diamonds);
    _prefs->SetInt(Data::MendrelEconomy::LivesKey, setup.lives);
    // The values are written first and the store made current next, so that the Reload after it
    // reads this session's gems and lives and not those of an earlier one.
    Platform::PreferenceStore::SetCurrent(_prefs);
    Data::MendrelEconomy::Reload();
    // A notice an earlier session left for its home screen is not this one's.
    Data::HomeNotice::Take();
    // Seeding comes before the engine is built and the game installed, so random numbers drawn
    // during start-up repeat as well.
    Platform::Random::SetProcessSeed(setup.seed);

    // Frames are stepped without being drawn; Save draws the one it needs.
    _engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{
        .headless = true, .width = setup.width, .height = setup.height, .renderEveryFrame = false});
    App::InstallGame(*_engine);
}

// Left to member order, the subscriptions would go before the engine. The explicit reset destroys
// the engine while they and the store still exist, and lets the economy reload once the game is
// gone.
ShotSession::~ShotSession() {
    _engine.reset();
    Data::MendrelEconomy::Reload();
}

// Boot the scene first and subscribe second: subscriptions made earlier would be lost when the bus
// is emptied, and Won() and Lost() would stay false.
void ShotSession::Boot(const std::string& scene) {
    // A level is entered as the play button enters it: the ledger admits the attempt first.
    if (scene == Core::TransitionManager::LevelSceneName && !Data::MendrelEconomy::Begin()) {
        throw std::runtime_error("the ledger refused the level attempt");
    }
    _engine->Boot(scene);
    // The scene's bootstrapper has emptied the bus.
    _subscriptions.Add(Core::EventBus::Subscribe(this, &ShotSession::OnWon));
    _subscriptions.Add(Core::EventBus::Subscribe(this, &ShotSession::OnLost));
    Step();
    if (scene == Core::TransitionManager::LevelSceneName) StepUntilIdle();
    // Let entrance tweens finish.
    Wait(0.5f);
}

void ShotSession::Step(int frames) {
    // Every frame advances by the same fixed step and not by the wall clock, so a run does not
    // depend on how fast the machine is.
    for (int i = 0; i < frames; ++i) _engine->Step(FixedStep);
}

// The frames after the press let the game see the pointer down before it is released, and those
// after the release let it react before the caller goes on.
void ShotSession::Tap(Platform::Vec2 point) {
    _engine->GetInput().PointerDown(point);
    Step(2);
    _engine->GetInput().PointerUp(point);
    Step(2);
}

std::shared_ptr<Platform::Button> ShotSession::FindButton(const std::string& label) {
    for (const auto& target : Platform::PointerDispatcher::Of(*_engine)->Targets()) {
        if (!target.button) continue;
        const auto text = UI::EconomyOverlay::ButtonLabel(*target.button);
        // The label must match in full, and the first match in the dispatcher's order is returned.
        // Targets without a button or a label are passed over.
        if (text && text->Text() == label) return target.button;
    }
    return nullptr;
}

void ShotSession::TapButton(const std::string& label) {
    for (const auto& target : Platform::PointerDispatcher::Of(*_engine)->Targets()) {
        if (!target.button) continue;
        const auto text = UI::EconomyOverlay::ButtonLabel(*target.button);
        if (!text || text->Text() != label) continue;
        // The centre comes from the target's own rectangle: x 100 and width 80 give 140. The
        // method returns straight after the tap, because the frames it runs can change the buttons
        // this loop walks over.
        Tap({target.rect.x + target.rect.width * 0.5f, target.rect.y + target.rect.height * 0.5f});
        return;
    }
    throw std::runtime_error("no button \"" + label + "\" on screen");
}

Platform::Vec2 ShotSession::CellOnScreen(Grid::CellPos cell) {
    const auto view = _engine->FindFirst<Grid::GridView>();
    const auto camera = Platform::Camera::Main(*_engine);
    if (!view || !camera) throw std::runtime_error("no board on screen");
    // GridToWorld takes the row first, so y is passed before x.
    const Platform::Vec3 screen = camera->WorldToScreen(view->GridToWorld(cell.y, cell.x));
    return {screen.x, screen.y};
}

// Both points are worked out before the press, so nothing that moves during the swipe can shift
// its end. Each pointer event gets a frame of its own, and the halfway move makes the path a drag:
// from x 100 to x 160 it passes 130.
void ShotSession::SwipeCells(Grid::CellPos from, Grid::CellPos to) {
    const Platform::Vec2 a = CellOnScreen(from);
    const Platform::Vec2 b = CellOnScreen(to);
    auto& input = _engine->GetInput();
    input.PointerDown(a);
    Step();
    input.PointerMove({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
    Step();
    input.PointerMove(b);
    Step();
    input.PointerUp(b);
    Step();
}

void ShotSession::TapCell(Grid::CellPos cell) { Tap(CellOnScreen(cell)); }

// Idleness is checked before stepping, so a board already at rest costs no frame. False means
// either that the level ended or that the frames ran out; callers tell these apart by _won and
// _lost.
bool ShotSession::StepUntilIdle(int maxFrames) {
    for (int i = 0; i < maxFrames && !_won && !_lost; ++i) {
        const auto board = _engine->FindFirst<GameLogic::BoardController>();
        if (board && board->IsIdle()) return true;
        Step();
    }
    return false;
}

// Reaching maxMoves without an end is not an error: the method returns and the caller checks Won()
// and Lost(). A board that never rests, or one without a legal move, throws.
void ShotSession::PlayOut(bool greedy, int maxMoves) {
    Bot bot(_seed);
    for (int played = 0; played < maxMoves && !_won && !_lost; ++played) {
        if (!StepUntilIdle() && !_won && !_lost) throw std::runtime_error("the board never became idle");
        // The wait can end because the last move finished the level, and then no further move may
        // be chosen.
        if (_won || _lost) break;
        const auto coordinator = _engine->FindFirst<Core::LevelSceneCoordinator>();
        if (!coordinator || !coordinator->Model()) throw std::runtime_error("no level on the board");
        std::optional<BotMove> move;
        if (greedy) {
            move = bot.Choose(*coordinator->Model());
        } else if (const auto legal = LegalMoves(*coordinator->Model()); !legal.empty()) {
            move = legal.front();
        }
        if (!move) throw std::runtime_error("no legal move left");
        if (move->kind == BotMove::Kind::Tap) {
            TapCell(move->from);
        } else {
            SwipeCells(move->from, move->to);
        }
    }
    // The end of the level settles like a turn.
    Wait(1.0f);
}

void ShotSession::Save(const std::filesystem::path& file) {
    // The session's engine does not draw while stepping, so without this call there would be no
    // picture of the current frame to save.
    _engine->RenderNow();
    if (!_engine->GetGraphics().SaveScreenshot(file)) throw std::runtime_error("could not write " + file.string());
}

}  // namespace Match3::Tools
