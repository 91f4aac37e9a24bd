// The presentation root: one per scene load, what it sets up in each scene, the title, and the sounds
// it plays on game events (rate-limited on the real-time clock).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "Data/AccountState.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelSettings.h"
#include "Data/SaveSystem.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Text/FontCache.h"
#include "Platform/Text/FontLocator.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/RectTransform.h"
#include "Support/TestSupport.h"
#include "UI/Shell/GameShell.h"
#include "UI/MendrelPresentation.h"
#include "VFX/MendrelEffects.h"

namespace Match3::UI {
namespace {

// The step for frames whose length does not matter. The pop sound test passes its own gaps in
// seconds instead.
constexpr float Frame = Platform::FixedStep;

// A headless engine with the two scene names, a camera in each and a "SceneBackground" sprite in the
// level scene; the presentation hook installed the way the application installs it.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary store must be current before the economy reloads, or the ledger would be
        // read from whichever store was current before.
        Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(dir / "prefs.json"));
        Data::AccountState::Register({});
        Data::MendrelEconomy::Reload();
        // The tests below compare exact handler counts, which only works when the bus starts out
        // empty.
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        engine.RegisterScene("MainScene", [](Platform::Scene& scene) { AddCamera(scene); });
        engine.RegisterScene("LevelScene", [](Platform::Scene& scene) {
            AddCamera(scene);
            auto background = scene.CreateObject("SceneBackground");
            background->AddComponent<Platform::SpriteRenderer>()->SetSprite(
                Platform::Sprite::Whole(Platform::Texture::Create(4, 4)));
        });
        // Added before any Boot, so the first scene gets its presentation the same way as every
        // later one.
        engine.AddStartupHook([](Platform::Engine& booted) { MendrelPresentation::Boot(booted); });
    }

    // The engine is a member and outlives this method, so the static bus and locator are emptied
    // while its scene still exists. The economy reloads after the store is taken away, so that
    // none of this test's values stay in it.
    void TearDown() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        Platform::PreferenceStore::SetCurrent(nullptr);
        Data::MendrelEconomy::Reload();
    }

    // Static so that the scene builders can call it without the fixture. The clear colour differs
    // from the one expected in the level scene, which makes it visible whether the presentation
    // changed it.
    static void AddCamera(Platform::Scene& scene) {
        auto object = scene.CreateObject("Main Camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        object->AddComponent<Platform::Camera>()->SetClearColor({0.06f, 0.10f, 0.22f, 1.0f});
    }

    // Boots into `scene` and runs the first frame, in which the presentation starts.
    void BootInto(const char* scene) {
        // Boot makes the scene, but its components start only in the step that follows.
        engine.Boot(scene);
        engine.Step(Frame);
    }
    void LoadAndStart(const char* scene) {
        engine.LoadScene(scene);
        engine.Step(Frame);  // the switch happens at the end of this frame
        engine.Step(Frame);  // the new scene's components start
    }

    // Searches the active scene on each call, so after a load it returns the new scene's
    // presentation, or null when there is none. The result keeps the component's memory alive for
    // as long as it is held.
    std::shared_ptr<MendrelPresentation> Presentation() { return engine.ActiveScene().FindFirst<MendrelPresentation>(); }
    // A running total since the engine was made; tests take the difference between two readings.
    // It counts requests, so a headless engine serves as well.
    std::uint64_t SoundsAsked() { return engine.GetAudio().OneShotsRequested(); }

    // Members are destroyed in reverse order, so the engine goes first, while the log capture and
    // the temporary folder still exist.
    Testing::TempDir dir;
    Testing::LogCapture log;
    // Frames are not drawn by stepping; a test that looks at pixels has to ask for the picture
    // with RenderNow.
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
};

TEST_F(PresentationTest, EverySceneLoadGetsExactlyOnePresentation) {
    BootInto("MainScene");
    // Weak pointers, because a shared one would itself keep an earlier presentation alive and make
    // the check below fail.
    std::vector<std::weak_ptr<MendrelPresentation>> seen;
    // The first scene, a reload of the same scene, and another scene.
    for (const char* next : {"", "MainScene", "LevelScene"}) {
        // The empty name stands for the scene already booted above, so the first round checks it
        // without loading anything.
        if (*next != '\0') LoadAndStart(next);
        auto presentation = Presentation();
        ASSERT_NE(presentation, nullptr) << next;
        EXPECT_EQ(presentation->Object().Name(), "Mendrel Presentation");
        EXPECT_NE(presentation->Object().GetComponent<VFX::MendrelEffects>(), nullptr);
        // One presentation and one effects component listen: the earlier scene's have let go. In the
        // level scene the level guide listens for the win as well.
        engine.Step(Frame);
        const bool level = std::string(next) == "LevelScene";
        // Two listeners mean the presentation and its effects component. A third would be a
        // leftover from an earlier scene, and every pop would then be answered twice.
        EXPECT_EQ(Core::EventBus::HandlerCount<Core::TilePoppedEvent>(), 2u) << next;
        EXPECT_EQ(Core::EventBus::HandlerCount<Core::GameWonEvent>(), level ? 2u : 1u) << next;
        EXPECT_EQ(Core::EventBus::HandlerCount<Core::PowerUpActivatedEvent>(), 2u) << next;
        for (const auto& earlier : seen) EXPECT_TRUE(earlier.expired()) << "an earlier scene's presentation lives on";
        // Added only after the loop above, which must look at earlier scenes and not at the
        // current one.
        seen.push_back(presentation);
    }
}

TEST_F(PresentationTest, TheHookNeverAddsASecondPresentationToAScene) {
    BootInto("MainScene");
    // Calls the hook's scene handler by hand for a scene that has been served already.
    MendrelPresentation::Loaded(engine.ActiveScene());
    // A second presentation would subscribe only when it starts, so a frame must pass before the
    // count can prove there is none.
    engine.Step(Frame);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::GameWonEvent>(), 1u);
}

TEST_F(PresentationTest, SoundsAreMadeOnStartAndReleasedOnDestroy) {
    BootInto("MainScene");
    auto presentation = Presentation();
    ASSERT_NE(presentation->PopClip(), nullptr);
    EXPECT_EQ(presentation->PopClip()->Samples(), 2205);
    EXPECT_EQ(presentation->BlastClip()->Samples(), 5512);
    EXPECT_EQ(presentation->WinClip()->Samples(), 9922);
    ASSERT_NE(presentation->Source(), nullptr);
    EXPECT_FLOAT_EQ(presentation->Source()->Volume(), 0.22f);

    // Watches the clip without owning it. The test still holds the presentation itself, so the
    // clip can expire only if being destroyed makes the component let go of it, not merely because
    // its memory is freed.
    std::weak_ptr<Platform::AudioClip> pop = presentation->PopClip();
    LoadAndStart("LevelScene");
    EXPECT_TRUE(pop.expired()) << "the old scene's clips are destroyed with it";
}

TEST_F(PresentationTest, PopSoundsAreLimitedOnTheRealTimeClock) {
    struct Case {
        float gap;
        std::uint64_t sounds;
    };
    BootInto("MainScene");
    for (const Case c : {Case{0.05f, 1}, Case{0.07f, 2}}) {
        // A full second separates the cases, so the last pop of the case before cannot silence the
        // first pop of this one.
        engine.Step(1.0f);
        // Paused game time: the limit still follows real time.
        engine.GetTime().SetTimeScale(0.0f);
        const auto before = SoundsAsked();
        Core::EventBus::Publish(Core::TilePoppedEvent{Grid::CellType::Red, {1, 1}});
        // Nine more pops at the same instant as the first add no sound, so the count stands at 1
        // before the gap.
        for (int i = 0; i < 9; ++i) Core::EventBus::Publish(Core::TilePoppedEvent{Grid::CellType::Red, {1, 1}});
        // Time scale is 0, so this step moves only the real-time clock. After 0.05 s the next pop
        // is still silent and the total stays 1; after 0.07 s it sounds and the total is 2, which
        // puts the limit between the two.
        engine.Step(c.gap);
        Core::EventBus::Publish(Core::TilePoppedEvent{Grid::CellType::Blue, {2, 1}});
        EXPECT_EQ(SoundsAsked() - before, c.sounds) << "pops " << c.gap << " s apart";
        engine.GetTime().SetTimeScale(1.0f);
    }
}

TEST_F(PresentationTest, BlastsAndAWinSoundAndTheWinIsLeftToTheLevelInterfaceToSettle) {
    BootInto("LevelScene");
    const auto before = SoundsAsked();
    // Three blasts at one instant give three sounds: the limit on pops does not apply to them.
    for (int i = 0; i < 3; ++i) Core::EventBus::Publish(Core::PowerUpActivatedEvent{Grid::CellType::TNT, {}});
    EXPECT_EQ(SoundsAsked() - before, 3u);

    // An attempt has to be open, or an unchanged balance would say nothing about who settles the
    // win.
    ASSERT_TRUE(Data::MendrelEconomy::Begin());
    const int diamonds = Data::MendrelEconomy::Diamonds();
    Core::EventBus::Publish(Core::GameWonEvent{});
    EXPECT_EQ(SoundsAsked() - before, 4u);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), diamonds) << "this scene has no level interface to settle the win";
}

TEST_F(PresentationTest, TheLevelSceneGetsItsBackdropCameraAndSettingsButNoTitle) {
    // Stored before the boot, because the presentation applies the settings when it starts.
    Platform::PreferenceStore::Current().SetInt(Data::MendrelSettings::SoundKey, 0);
    Platform::PreferenceStore::Current().SetInt(Data::MendrelSettings::FpsKey, 90);
    BootInto("LevelScene");
    auto background = engine.FindObject("SceneBackground");
    ASSERT_NE(background, nullptr);
    // Only the sprite's renderer is switched off. The object stays in the scene and can still be
    // found by name.
    EXPECT_FALSE(background->GetComponent<Platform::SpriteRenderer>()->Enabled());
    EXPECT_EQ(Platform::Camera::Main(engine)->ClearColor(), (Platform::Color{0.035f, 0.075f, 0.15f, 1.0f}));
    EXPECT_EQ(engine.FindObject("Mendrel Title"), nullptr);
    EXPECT_FLOAT_EQ(engine.GetAudio().Volume(), 0.0f);
    EXPECT_EQ(engine.GetTime().TargetFrameRate(), 90);
    EXPECT_EQ(engine.GetTime().VSyncCount(), 0);

    // The main scene keeps its own camera and gets the title; sound back on is heard again.
    Platform::PreferenceStore::Current().SetInt(Data::MendrelSettings::SoundKey, 1);
    // The changed sound setting takes effect through the new scene's presentation, which reads the
    // settings again at its start.
    LoadAndStart("MainScene");
    EXPECT_EQ(Platform::Camera::Main(engine)->ClearColor(), (Platform::Color{0.06f, 0.10f, 0.22f, 1.0f}));
    EXPECT_NE(engine.FindObject("Mendrel Title"), nullptr);
    EXPECT_FLOAT_EQ(engine.GetAudio().Volume(), 1.0f);
}

TEST_F(PresentationTest, ALevelSceneWithoutBackdropOrCameraIsLeftAlone) {
    // Takes the place of the fixture's level scene under the same name, with a backdrop object
    // that has no sprite renderer and with no camera at all.
    engine.RegisterScene("LevelScene", [](Platform::Scene& scene) { scene.CreateObject("SceneBackground"); });
    BootInto("LevelScene");
    EXPECT_NE(Presentation(), nullptr);
    // The presentation must pass over both missing parts without logging an error.
    EXPECT_TRUE(log.Lines(Platform::LogLevel::Error).empty());
}

TEST_F(PresentationTest, TheMainSceneTitleShowsTheSavedLevel) {
    // Saved before the boot, since the title's second line is made from it when the presentation
    // starts.
    Data::SaveSystem::SaveCurrentLevel(7);
    BootInto("MainScene");
    auto title = engine.FindObject("Mendrel Title");
    ASSERT_NE(title, nullptr);
    auto canvas = title->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortOrder(), 30);
    EXPECT_TRUE(canvas->Registered());
    auto scaler = title->GetComponent<Platform::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->ReferenceResolution(), (Platform::Vec2{1080.0f, 1920.0f}));
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.5f);

    struct Expected {
        const char* text;
        float y, size, height;
        Platform::Color colour;
    };
    // Listed in the order in which the labels are created, because the loop pairs them with the
    // title's children by index.
    const Expected expected[] = {{"MENDREL\nMATCH", 0.82f, 140.0f, 340.0f, {1.0f, 0.89f, 0.34f, 1.0f}},
                                 {"BOLUM 7", 0.69f, 48.0f, 90.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};
    const auto labels = title->GetTransform().Children();
    // Must stop the test on a mismatch: the loop runs over the labels, and a third one would read
    // past the end of the expected values.
    ASSERT_EQ(labels.size(), 2u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(labels[i]->Name(), "Title");
        const auto label = labels[i]->GetComponent<Platform::TextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), expected[i].text);
        const Platform::TextStyle& style = label->Style();
        EXPECT_FLOAT_EQ(style.fontSize, expected[i].size);
        EXPECT_TRUE(style.bold);
        EXPECT_EQ(style.align, Platform::TextAlign::Center);
        EXPECT_EQ(style.color, expected[i].colour);
        EXPECT_EQ(style.outlineColor, (Platform::Color{0.22f, 0.1f, 0.36f, 1.0f}));
        EXPECT_FLOAT_EQ(style.outlineWidth, 0.17f);
        const auto& placement = labels[i]->GetComponent<Platform::RectTransform>()->Placement();
        EXPECT_EQ(placement.anchorMin, (Platform::Vec2{0.5f, expected[i].y}));
        EXPECT_EQ(placement.anchorMax, placement.anchorMin);
        // Both anchors sit on one point, so the label does not stretch with its parent and
        // sizeDelta is its whole size.
        EXPECT_EQ(placement.sizeDelta, (Platform::Vec2{1000.0f, expected[i].height}));
        EXPECT_EQ(placement.anchoredPosition, (Platform::Vec2{}));
    }
}

// Rows of the screen (y up, as a fraction of the height) that hold pixels of this colour.
std::vector<float> RowsWith(Platform::Graphics& graphics, SDL_Color colour) {
    const int w = graphics.Width();
    const int h = graphics.Height();
    // Four bytes for each pixel, matching the format and the row length of w * 4 passed to the
    // read below.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    std::vector<float> rows;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
            // Each channel may be off by up to 5, so 255 also accepts 250, which leaves room for
            // rounding. Alpha is not compared. RGBA32 names the byte order in memory, so p[0] is
            // red on any machine.
            if (std::abs(p[0] - colour.r) < 6 && std::abs(p[1] - colour.g) < 6 && std::abs(p[2] - colour.b) < 6) {
                // Pixel rows count down from the top, so the fraction is turned over, and the half
                // takes the middle of the row: row 172 of 960 gives 1 - 172.5 / 960, about 0.82.
                // The list therefore runs from the highest row to the lowest.
                rows.push_back(1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
                // One matching pixel is enough, so a row is listed once at most.
                break;
            }
        }
    }
    return rows;
}

TEST_F(PresentationTest, TheTitleIsDrawnInTheUpperPartOfTheScreen) {
    if (!Platform::FindFontFile(Platform::FontCache::BoldFile)) GTEST_SKIP() << "DejaVu fonts are not installed";
    Data::SaveSystem::SaveCurrentLevel(7);
    BootInto("MainScene");
    // The title is what a main scene without the shell shows: the shell's home covers it from the
    // first frame on.
    if (const auto shell = engine.FindFirst<GameShell>()) shell->Destroy();
    // Lets the destroyed shell leave the scene before the picture is drawn.
    engine.Step(Frame);
    // The colours searched for are the label's own, scaled to bytes: gold 0.89 and 0.34 become 227
    // and 87, and the outline's 0.22, 0.1 and 0.36 become 56, 26 and 92.
    engine.RenderNow();
    // The gold heading sits in its 340-unit box around 0.82 of the height (960 px screen: 170 px tall).
    const auto gold = RowsWith(engine.GetGraphics(), SDL_Color{255, 227, 87, 255});
    // Stops here when no row matched, because front and back of an empty vector are undefined.
    ASSERT_FALSE(gold.empty());
    EXPECT_GT(gold.front(), 0.82f - 0.09f);
    EXPECT_LT(gold.back(), 0.82f + 0.09f);
    // The level line, white, around 0.69.
    const auto white = RowsWith(engine.GetGraphics(), SDL_Color{255, 255, 255, 255});
    ASSERT_FALSE(white.empty());
    EXPECT_GT(white.front(), 0.69f - 0.03f);
    EXPECT_LT(white.back(), 0.69f + 0.03f);
    // And the outline's purple lies around the text.
    EXPECT_FALSE(RowsWith(engine.GetGraphics(), SDL_Color{56, 26, 92, 255}).empty());
}

}  // namespace
}  // namespace Match3::UI
