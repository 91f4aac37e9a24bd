// The guide's start, messages and hints.
#include "UI/LevelGuide.h"

#include "Core/BoardView.h"
#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Data/SaveSystem.h"
#include "GameLogic/BoardController.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "UI/EconomyOverlay.h"
#include "UI/ModernHud.h"
#include "UI/ShellLink.h"

namespace Match3::UI {

std::string LevelGuide::Intro(int n) {
    if (n <= 2) return "Kutularin yaninda eslestir ve hedefleri temizle.";
    if (n <= 5) return "Vazolar iki darbe ister. Guclendiricileri birlestir.";
    if (n <= 8) return "Kayalari roket, bomba veya yildirimla kir.";
    return "Buz iki darbe ister. Hedefleri hamle bitmeden temizle.";
}

std::string LevelGuide::IntroLine(int n) { return ModernHud::LevelText(n) + "  |  " + Intro(n); }

double LevelGuide::Now() const { return GetEngine().GetTime().RealTime(); }

void LevelGuide::Start() {
    if (GetEngine().ActiveScene().Name() != Core::TransitionManager::LevelSceneName) return;
    board = GetEngine().FindFirst<GameLogic::BoardController>();
    view = Core::ServiceLocator::FindAlive<Core::IGridView>();
    // The first look now, then once a frame: the overlay may build its line a little later.
    if (FindLine()) return;
    auto checks = std::make_shared<int>(1);
    GetEngine().StartRoutine(Handle<LevelGuide>(), [self = Handle<LevelGuide>(), checks] {
        const auto guide = self.lock();
        if (!guide || !guide->IsAlive()) return false;
        if (guide->FindLine()) return false;
        return ++*checks < OverlayChecks;
    });
}

bool LevelGuide::FindLine() {
    const auto overlay = EconomyOverlay::Current();
    const auto line = overlay ? overlay->GuidanceText() : nullptr;
    if (!line) return false;
    message = line;
    Begin();
    return true;
}

void LevelGuide::Begin() {
    idleUntil = Now() + FirstIdleSeconds;
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Reshuffled));
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Won));
    subscriptions.Add(Core::EventBus::Subscribe(this, &LevelGuide::Lost));
    lastPointer = GetEngine().GetInput().PointerPosition();
    Toast(IntroLine(Core::LevelSceneCoordinator::PlayedLevel(GetEngine())), IntroSeconds);
}

void LevelGuide::OnDestroy() { subscriptions.Reset(); }

void LevelGuide::Toast(const std::string& value, double seconds) {
    if (auto line = message.lock()) line->SetText(value);
    ownedMessage = value;
    toastUntil = Now() + seconds;
}

void LevelGuide::Reshuffled(const Core::BoardReshuffledEvent&) {
    Toast(ReshuffleText, ReshuffleSeconds);
    idleUntil = Now() + IdleSeconds;
}

void LevelGuide::Won(const Core::GameWonEvent&) {
    if (auto line = message.lock()) line->SetText("");
}

void LevelGuide::Lost(const Core::GameLostEvent&) {
    // An armed booster outlives the loss (five more moves may follow): its line stays.
    const auto overlay = EconomyOverlay::Current();
    if (overlay && overlay->PendingBooster()) return;
    if (auto line = message.lock()) line->SetText("");
}

void LevelGuide::Update() {
    const auto line = message.lock();
    if (!line) return;
    const double now = Now();
    const bool blocked = EconomyOverlay::BlockBoard();
    const bool shown = !ShellLink::Blocked() && !blocked;
    if (line->Enabled() != shown) line->SetEnabled(shown);
    // Only its own text gives way to the standing line.
    if (now > toastUntil && line->Text() == ownedMessage && ownedMessage != StandingLine) {
        line->SetText(StandingLine);
        ownedMessage = StandingLine;
    }

    const Platform::Input& input = GetEngine().GetInput();
    const Platform::Vec2 p = input.PointerPosition();
    const float dx = p.x - lastPointer.x;
    const float dy = p.y - lastPointer.y;
    if (input.PointerHeld() || dx * dx + dy * dy > MoveThreshold) idleUntil = now + IdleSeconds;
    lastPointer = p;

    const auto overlay = EconomyOverlay::Current();
    if (overlay && overlay->PendingBooster()) return;
    if (now < idleUntil || now < nextHint || blocked) return;
    const auto controller = board.lock();
    const auto grid = view.lock();
    Grid::CellPos from;
    Grid::CellPos to;
    if (!controller || !controller->IsAlive() || !controller->IsIdle() || !controller->Suggest(from, to) || !grid) return;
    if (auto tile = grid->GetTileView(from.y, from.x)) tile->AnimateHint();
    if (!(to == from)) {
        if (auto tile = grid->GetTileView(to.y, to.x)) tile->AnimateHint();
    }
    Toast(from == to ? TapHint : SwapHint, HintSeconds);
    nextHint = now + HintEvery;
}

}  // namespace Match3::UI
