// The game's status for the page, written as JSON text only when it changes.
#include "App/Web/PageStatus.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "GameLogic/BoardController.h"
#include "GameLogic/MoveCounter.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/PointerEvents.h"
#include "UI/EconomyOverlay.h"

namespace Match3::App {
namespace {

// Gathers the game's state into a JSON object and hands it to the page when its text has changed.
// PublishPageStatus looks everything up afresh on each call; the only memory between calls is the
// caller's string. Parts the scene lacks leave their keys out, so a reader has to expect missing
// ones.
EM_JS(void, mendrel_set_status, (const char* json), { Module.mendrelStatus = JSON.parse(UTF8ToString(json)); });
// Device pixels per CSS pixel of the canvas.
EM_JS(double, mendrel_canvas_scale, (), {
    const canvas = Module.canvas;
    return canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
});

}  // namespace

void PublishPageStatus(Platform::Engine& engine, std::string& published) {
    const float scale = static_cast<float>(mendrel_canvas_scale());
    const float height = static_cast<float>(engine.GetGraphics().Height());
    // Screen pixels (origin bottom-left) to the canvas's CSS pixels (origin top-left).
    const auto css = [&](float x, float y) {
        // With scale 2 and height 1920, the point (540, 480) becomes [270, 720].
        return nlohmann::json::array({std::lround(x / scale), std::lround((height - y) / scale)});
    };
    nlohmann::json status = {{"scene", engine.ActiveScene().Name()}};
    if (const auto moves = engine.FindFirst<GameLogic::MoveCounter>()) status["moves"] = moves->MovesRemaining();
    const auto board = engine.FindFirst<GameLogic::BoardController>();
    const auto view = engine.FindFirst<Grid::GridView>();
    const auto camera = Platform::Camera::Main(engine);
    if (board) status["idle"] = board->IsIdle();
    Grid::CellPos from;
    Grid::CellPos to;
    // Suggest stands last so that the move search runs only on an idle board that can be shown.
    if (board && view && camera && board->IsIdle() && board->Suggest(from, to)) {
        // A cell's y is its row and x its column, and GridToWorld takes the row first.
        const Platform::Vec3 a = camera->WorldToScreen(view->GridToWorld(from.y, from.x));
        const Platform::Vec3 b = camera->WorldToScreen(view->GridToWorld(to.y, to.x));
        status["move"] = {css(a.x, a.y), css(b.x, b.y)};
    }
    auto buttons = nlohmann::json::object();
    for (const auto& target : Platform::PointerDispatcher::Of(engine)->Targets()) {
        if (!target.button) continue;
        const auto label = UI::EconomyOverlay::ButtonLabel(*target.button);
        if (!label || label->Text().empty()) continue;
        // Keyed by label: of two buttons with the same text, the later target's centre remains.
        buttons[label->Text()] = css(target.rect.x + target.rect.width * 0.5f, target.rect.y + target.rect.height * 0.5f);
    }
    status["buttons"] = std::move(buttons);
    std::string json = status.dump();
    // The JSON library keeps object keys sorted, so an unchanged state gives identical text and
    // the page is not called.
    if (json == published) return;
    published = std::move(json);
    mendrel_set_status(published.c_str());
}

}  // namespace Match3::App
