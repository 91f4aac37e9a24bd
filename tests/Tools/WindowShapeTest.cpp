// The interface at every window shape, played headless through the real game: every button of the
// level screen, the store and a shell dialog lies wholly on screen and no two of them overlap, the
// HUD's texts and the store's notice line touch no button, and a button's picture sits beside its
// label.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/TransitionManager.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/Text/TextBlock.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectLayout.h"
#include "Platform/UI/RectTransform.h"
#include "Tools/ShotSession.h"
#include "UI/EconomyOverlay.h"
#include "UI/ModernHud.h"
#include "UI/Shell/GameShell.h"
#include "UI/Shell/HomeScreen.h"

namespace Match3::Tools {
namespace {

// Boots a fresh session for each window size, brings up a screen, and compares the rectangles on
// it in window pixels. The expect helpers hold the geometry: buttons come from the pointer
// dispatcher's current targets, while texts, the band and the status icons are located through the
// canvas. Those targets are read anew on every call, so a helper judges whatever is on screen at
// that moment and has to run before the tap that opens the next panel. Two of the tests also share
// the process's current resource store, set before the first session and cleared after the last.
struct Shape {
    int width;
    int height;
};
// Two upright and two wide windows. 1280x720 and 1920x1080 have the same 16:9 proportions, so that
// pair differs in scale alone, while 540x960 and 768x1024 differ in proportions too.
constexpr Shape Shapes[] = {{540, 960}, {1280, 720}, {768, 1024}, {1920, 1080}};

std::string Name(const Shape& shape) { return std::to_string(shape.width) + "x" + std::to_string(shape.height); }

// Two rectangles share more than a half-pixel sliver.
bool Overlap(const Platform::LayoutRect& a, const Platform::LayoutRect& b) {
    // Both axes must overlap by more than the slack, so rectangles that merely share an edge pass.
    // With a ending at x = 100, b starting at 99.6 gives 100.1 < 100, which is no overlap, while b
    // starting at 99.4 gives 99.9 < 100 and counts if the y ranges overlap as well.
    constexpr float Slack = 0.5f;
    return a.x + Slack < b.x + b.width && b.x + Slack < a.x + a.width && a.y + Slack < b.y + b.height &&
           b.y + Slack < a.y + a.height;
}

// Every shown button's label and rectangle, or a failure naming what lies off screen or overlaps.
void ExpectButtonsFit(ShotSession& game, const Shape& shape, const std::string& screen) {
    struct Placed {
        std::string label;
        Platform::LayoutRect rect;
    };
    std::vector<Placed> shown;
    for (const auto& target : Platform::PointerDispatcher::Of(game.GetEngine())->Targets()) {
        // Targets without a button are skipped, since they may lie under or around the buttons
        // without being a clash.
        if (!target.button) continue;
        const auto label = UI::EconomyOverlay::ButtonLabel(*target.button);
        shown.push_back({label ? label->Text() : "?", target.rect});
    }
    // Without this an empty screen would pass, as both loops below would have nothing to check. A
    // fatal assertion here leaves only this helper; the calling test goes on.
    ASSERT_FALSE(shown.empty()) << screen << " at " << Name(shape);
    // The same half pixel of tolerance at the window's edges: in a 540 wide window a right edge at
    // 540.5 still passes.
    constexpr float Slack = 0.5f;
    for (const auto& [label, r] : shown) {
        EXPECT_TRUE(r.x >= -Slack && r.y >= -Slack && r.x + r.width <= shape.width + Slack &&
                    r.y + r.height <= shape.height + Slack)
            << '"' << label << "\" runs off the " << screen << " at " << Name(shape);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a button with itself, so four
        // buttons make six checks.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
                << '"' << shown[i].label << "\" and \"" << shown[j].label << "\" overlap on the " << screen << " at "
                << Name(shape);
        }
    }
}

// Each of `labels` (shown texts) lies clear of every shown button's rectangle.
void ExpectLabelsClearOfButtons(ShotSession& game, const Shape& shape, const std::string& screen,
                                const std::vector<std::shared_ptr<Platform::TextLabel>>& labels) {
    const Platform::Vec2 size{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    for (const auto& label : labels) {
        ASSERT_NE(label, nullptr) << screen << " at " << Name(shape);
        const auto placed = Platform::Canvas::Locate(label->Object(), size);
        ASSERT_TRUE(placed.has_value()) << '"' << label->Text() << "\" on the " << screen;
        for (const auto& target : Platform::PointerDispatcher::Of(game.GetEngine())->Targets()) {
            if (!target.button) continue;
            const auto text = UI::EconomyOverlay::ButtonLabel(*target.button);
            EXPECT_FALSE(Overlap(placed->rect, target.rect))
                << "the text \"" << label->Text() << "\" and the button \"" << (text ? text->Text() : "?")
                << "\" touch on the " << screen << " at " << Name(shape);
        }
    }
}

// Every shown button with a picture at its end: its text lies beside the picture and inside the button.
void ExpectIconsBesideLabels(ShotSession& game, const Shape& shape, const std::string& screen) {
    // Counts the buttons that were really measured, so that a screen whose pictures failed to
    // appear cannot pass by skipping everything.
    int checked = 0;
    for (const auto& target : Platform::PointerDispatcher::Of(game.GetEngine())->Targets()) {
        if (!target.button) continue;
        Platform::GameObject& node = target.button->Object();
        const auto label = UI::EconomyOverlay::ButtonLabel(*target.button);
        const auto place = node.GetComponent<Platform::RectTransform>();
        std::shared_ptr<Platform::GameObject> icon;
        for (const auto& child : node.GetTransform().Children()) {
            if (child->Name() == "Icon") icon = child;
        }
        if (!icon || !label || !place) continue;
        ++checked;
        // The button's own rectangle, its children placed in it at the canvas's scale.
        const Platform::LayoutRect button = target.rect;
        // Window pixels per layout unit, taking sizeDelta.x as the button's unscaled width: a
        // button 300 units wide drawn 150 pixels wide gives 0.5.
        const float scale = button.width / place->Placement().sizeDelta.x;
        // Places a node straight into the button's rectangle, so it holds only for direct children
        // of the button.
        const auto within = [&](const Platform::GameObject& child) {
            return Platform::PlaceRect(button, child.GetComponent<Platform::RectTransform>()->Placement(), scale);
        };
        const Platform::LayoutRect picture = within(*icon);
        // The drawn text: wrapped to its label's rectangle and centred in it.
        const Platform::LayoutRect box = within(label->Object());
        Platform::TextBlock drawn;
        drawn.SetText(label->Text());
        drawn.SetStyle(label->Style());
        // The wrap width goes in as layout units and the result comes back to pixels. At scale 0.5
        // a 200 pixel box wraps at 400 units, and text 240 units wide is drawn 120 pixels wide.
        const float width = drawn.PreferredSize(scale, box.width / scale).x * scale;
        // Half of the unused width lies on each side: 120 pixels of text in a 200 pixel box starts
        // 40 pixels in.
        const float left = box.x + (box.width - width) / 2.0f;
        const std::string name = '"' + label->Text() + "\" on the " + screen + " at " + Name(shape);
        // Expects the picture on the left: its right edge may pass the start of the text by half a
        // pixel at most. A picture placed after the text would fail here.
        EXPECT_LE(picture.x + picture.width, left + 0.5f) << "the picture runs into the text of " << name;
        EXPECT_LE(left + width, button.x + button.width + 0.5f) << "the text runs off " << name;
    }
    EXPECT_GT(checked, 0) << "no button with a picture on the " << screen << " at " << Name(shape);
}

// Fields not set here keep the defaults of Setup.
ShotSession::Setup At(const Shape& shape) {
    ShotSession::Setup setup;
    setup.width = shape.width;
    setup.height = shape.height;
    setup.level = 7;
    return setup;
}

TEST(WindowShape, TheLevelScreenAndTheStoreFitEveryShape) {
    for (const Shape& shape : Shapes) {
        ShotSession game(At(shape));
        game.Boot(Core::TransitionManager::LevelSceneName);
        ExpectButtonsFit(game, shape, "level screen");
        const auto hud = game.GetEngine().FindFirst<UI::ModernHud>();
        ASSERT_NE(hud, nullptr);
        ExpectLabelsClearOfButtons(game, shape, "level screen", {hud->LevelLabel(), hud->MovesLabel()});
        const Platform::Vec2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
        const auto levelLine = Platform::Canvas::Locate(hud->LevelLabel()->Object(), screen);
        const auto moves = Platform::Canvas::Locate(hud->MovesLabel()->Object(), screen);
        ASSERT_TRUE(levelLine && moves);
        EXPECT_FALSE(Overlap(levelLine->rect, moves->rect)) << "the level line runs into the moves at " << Name(shape);
        // The level screen's checks are finished before this tap, because the store changes which
        // buttons are shown.
        game.TapButton(UI::EconomyOverlay::StoreLabel);
        game.Wait(0.3f);
        ExpectButtonsFit(game, shape, "store");
        // The failure dialog is the same panel: its notice line sits between the chat and close buttons.
        const auto store = game.GetEngine().FindFirst<UI::EconomyOverlay>();
        ASSERT_NE(store, nullptr);
        ExpectLabelsClearOfButtons(game, shape, "store", {store->Notice()});
    }
}

TEST(WindowShape, AButtonsPictureSitsBesideItsLabelAtEveryShape) {
    // The pictures come with the build's resources.
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    for (const Shape& shape : Shapes) {
        ShotSession game(At(shape));
        game.Boot(Core::TransitionManager::LevelSceneName);
        ExpectIconsBesideLabels(game, shape, "level screen");
    }
    // The current store outlives the test, so it is cleared for whatever runs next. The loop
    // reaches this line even when a helper's assertion fails, since that returns only from the
    // helper.
    Platform::ResourceStore::SetCurrent(nullptr);
}

// The home's status band lies on screen, the heart and the diamond inside it on either side of its
// middle, clear of every button.
void ExpectStatusIconsOnTheBand(ShotSession& game, const Shape& shape) {
    const Platform::Vec2 size{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const auto shell = game.GetEngine().FindFirst<UI::GameShell>();
    ASSERT_NE(shell, nullptr);
    const auto status = shell->Status();
    ASSERT_NE(status, nullptr);
    // The band is a sibling of the status node, not its child, so it is looked up among the
    // children of their common parent.
    const auto column = status->GetTransform().Parent();
    ASSERT_NE(column, nullptr);
    std::optional<Platform::Canvas::Located> band;
    for (const auto& child : column->GetTransform().Children()) {
        if (child->Name() == UI::HomeScreen::BandName) band = Platform::Canvas::Locate(*child, size);
    }
    ASSERT_TRUE(band.has_value()) << "no status band at " << Name(shape);
    const Platform::LayoutRect& b = band->rect;
    // No slack here, unlike the buttons: the band must lie within the window exactly.
    EXPECT_TRUE(b.x >= 0.0f && b.x + b.width <= size.x && b.y >= 0.0f && b.y + b.height <= size.y)
        << "the status band runs off the screen at " << Name(shape);
    // Kept in child order, which the last two checks rely on: the first icon is taken as the heart
    // and the second as the diamond.
    std::vector<Platform::LayoutRect> icons;
    for (const auto& child : status->GetTransform().Children()) {
        if (child->Name() == UI::HomeScreen::IconName) icons.push_back(Platform::Canvas::Locate(*child, size)->rect);
    }
    // Also guards the indexing of icons[0] and icons[1] below.
    ASSERT_EQ(icons.size(), 2u) << "the heart and the diamond at " << Name(shape);
    for (const auto& icon : icons) {
        EXPECT_TRUE(icon.x >= b.x && icon.x + icon.width <= b.x + b.width && icon.y >= b.y &&
                    icon.y + icon.height <= b.y + b.height)
            << "a status icon lies off its band at " << Name(shape);
        for (const auto& target : Platform::PointerDispatcher::Of(game.GetEngine())->Targets()) {
            if (!target.button) continue;
            EXPECT_FALSE(Overlap(icon, target.rect)) << "a status icon on a button at " << Name(shape);
        }
    }
    // A band at x = 20 and 500 wide has its middle at 270: the heart must end before 270 and the
    // diamond start after it, and touching the middle fails.
    const float middle = b.x + b.width * 0.5f;
    EXPECT_LT(icons[0].x + icons[0].width, middle) << "the heart stands left of the middle at " << Name(shape);
    EXPECT_GT(icons[1].x, middle) << "the diamond stands right of the middle at " << Name(shape);
}

TEST(WindowShape, TheHomeScreenAndAShellDialogFitEveryShape) {
    // The status icons come with the build's resources.
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    for (const Shape& shape : Shapes) {
        ShotSession game(At(shape));
        game.Boot(Core::TransitionManager::MainSceneName);
        ExpectButtonsFit(game, shape, "home screen");
        // Runs before the settings are opened, as it holds the icons against every button then
        // shown, and a dialog's buttons may cover the band.
        ExpectStatusIconsOnTheBand(game, shape);
        game.TapButton("AYARLAR");
        game.Wait(0.3f);
        ExpectButtonsFit(game, shape, "settings");
    }
    Platform::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::Tools
