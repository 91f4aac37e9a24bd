// The level interface controller: goal entries with their icons and checkmark, the win flow (guest,
// account, with and without the shell) with the popup's star timing, the loss flow, and its buttons.
#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/UI/RectTransform.h"
#include "Support/LedgerFixture.h"
#include "Support/RenderHarness.h"
#include "UI/EconomyOverlay.h"
#include "UI/LevelInterfaceFixture.h"
#include "UI/LevelUIController.h"

namespace Match3::UI {
namespace {

using Grid::CellType;
// At 60 frames a second, 18 steps make 0.3 s and 15 make 0.25 s; the frame counts in the animation
// checks below are worked out from this.
constexpr float Frame = Platform::FixedStep;

// Each call makes a sprite of its own, so comparing sprites shows which of the four icons an entry
// was given even though they all look the same.
Platform::SpriteRef Icon() { return Platform::Sprite::Whole(Testing::RenderHarness::Solid(2, 2, {1, 1, 1, 1})); }

// A bare level scene holding only the controller with hand-built references.
class LevelUIControllerTest : public Testing::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The shell link and the event bus are static, so anything an earlier test left in them
        // would still answer here. The bus has to be cleared before the controller is added, or
        // the controller's own subscriptions would be wiped with the rest.
        ShellLink::Register({});
        Core::EventBus::Clear();
        // Both scenes stay empty because the retry test only needs their names to see which one
        // was loaded.
        engine.RegisterScene("LevelScene", [](Platform::Scene&) {});
        engine.RegisterScene("MainScene", [](Platform::Scene&) {});
        engine.Boot("LevelScene");
        auto object = engine.ActiveScene().CreateObject("Level UI");
        container = object->CreateChild("Goals");
        winPopup = object->CreateChild("Win");
        losePopup = object->CreateChild("Lose");
        // The stars are children of the popup, so they are hidden for as long as it is inactive.
        for (int i = 0; i < 3; ++i) stars.push_back(winPopup->CreateChild("Star"));
        controller = object->AddComponent<LevelUIController>();
        controller->SetGoalContainer(container);
        controller->SetIcons(box, stone, vase, ice);
        // Builds an entry's four parts in code and passes them in the order SetParts takes them:
        // icon, count, check, name.
        controller->SetGoalEntryTemplate([](const std::shared_ptr<Platform::GameObject>& parent) {
            auto node = parent->CreateChild("Entry");
            auto entry = node->AddComponent<GoalEntryUI>();
            auto count = node->CreateChild("Count")->AddComponent<Platform::TextLabel>();
            auto check = node->CreateChild("Check")->AddComponent<Platform::Image>();
            auto name = node->CreateChild("Name")->AddComponent<Platform::TextLabel>();
            entry->SetParts(node->CreateChild("Icon")->AddComponent<Platform::Image>(), count, check, name);
            return entry;
        });
        controller->SetWinPopup(winPopup, {stars[0], stars[1], stars[2]}, {});
        controller->SetLosePopup(losePopup, {});
        // The references must be set before this frame, in which the component starts. From here
        // on it answers events and both popups are hidden.
        Step();
    }
    void TearDown() override {
        ShellLink::Register({});
        Core::EventBus::Clear();
        LedgerFixture::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }
    // Each pair is assigned by key, so a type listed twice keeps its last count.
    static Core::GoalMap Goals(std::initializer_list<std::pair<CellType, int>> entries) {
        Core::GoalMap map;
        for (const auto& [type, count] : entries) map[type] = count;
        return map;
    }
    // Reads the x axis alone as the measure of how far a pop or grow animation has come.
    float Scale(const std::shared_ptr<Platform::GameObject>& o) { return o->GetTransform().LocalScale().x; }

    Platform::SpriteRef box = Icon(), stone = Icon(), vase = Icon(), ice = Icon();
    std::shared_ptr<Platform::GameObject> container, winPopup, losePopup;
    std::vector<std::shared_ptr<Platform::GameObject>> stars;
    std::shared_ptr<LevelUIController> controller;
};

// GoalCountsEvent builds the set of entries, and GoalUpdatedEvent changes the existing ones in
// place. The checks on texts need no frame in between, because a published event is handled before
// Publish returns.
TEST_F(LevelUIControllerTest, GoalEntriesTakeTheirTypesIconAndPopACheckAtZero) {
    EXPECT_FALSE(winPopup->ActiveSelf());
    EXPECT_FALSE(losePopup->ActiveSelf());
    // Has to exist before the counts are published, since building the entries is what empties the
    // container.
    auto placeholder = container->CreateChild("Placeholder");
    Core::EventBus::Publish(Core::GoalCountsEvent{Goals({{CellType::Box, 3}, {CellType::Vase1, 2}, {CellType::Ice1, 4}})});
    const auto& entries = controller->GoalEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at(CellType::Box)->Icon()->GetSprite(), box);
    EXPECT_EQ(entries.at(CellType::Vase1)->Icon()->GetSprite(), vase);
    // Ice has an icon of its own: a stone goal and an ice goal side by side can be told apart.
    EXPECT_EQ(entries.at(CellType::Ice1)->Icon()->GetSprite(), ice);
    // Asked of the controller directly, as neither Ice2 nor Stone has an entry here. Ice2 shares
    // the icon of Ice1.
    EXPECT_EQ(controller->IconFor(CellType::Ice2), ice);
    EXPECT_EQ(controller->IconFor(CellType::Stone), stone);
    EXPECT_EQ(entries.at(CellType::Vase1)->CountText()->Text(), "2");
    // Each goal stands once, named under its count.
    EXPECT_EQ(entries.at(CellType::Box)->NameText()->Text(), "KUTU");
    EXPECT_EQ(entries.at(CellType::Ice1)->NameText()->Text(), "BUZ");
    EXPECT_EQ(entries.at(CellType::Vase1)->NameText()->Text(), "VAZO");
    EXPECT_FALSE(entries.at(CellType::Box)->Checkmark()->Object().ActiveSelf());
    Step();
    EXPECT_FALSE(placeholder->IsAlive()) << "what the container held before is removed";

    const auto vaseEntry = entries.at(CellType::Vase1);
    // Vase1 goes from 2 to 1, while Stone has no entry, so its zero must not create one.
    Core::EventBus::Publish(Core::GoalUpdatedEvent{Goals({{CellType::Vase1, 1}, {CellType::Stone, 0}})});
    EXPECT_EQ(vaseEntry->CountText()->Text(), "1");
    EXPECT_EQ(entries.size(), 3u) << "a type without an entry is ignored";

    // Reaching zero swaps the count for the checkmark at once, but the mark starts at scale 0 and
    // needs frames to grow.
    Core::EventBus::Publish(Core::GoalUpdatedEvent{Goals({{CellType::Vase1, 0}})});
    const auto check = vaseEntry->Checkmark();
    EXPECT_TRUE(check->Object().ActiveSelf());
    EXPECT_FALSE(vaseEntry->CountText()->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(check->Object().shared_from_this()), 0.0f);
    // 15 frames are 0.25 s, enough for the pop to reach full size.
    Step(15);
    EXPECT_NEAR(Scale(check->Object().shared_from_this()), 1.0f, 1e-3f);
    // A count below zero is handled like zero: the mark, by now at full size, starts again from
    // scale 0.
    Core::EventBus::Publish(Core::GoalUpdatedEvent{Goals({{CellType::Vase1, -1}})});
    EXPECT_FLOAT_EQ(Scale(check->Object().shared_from_this()), 0.0f) << "every update at zero pops it again";

    // A new level's counts replace the entries wholesale.
    Core::EventBus::Publish(Core::GoalCountsEvent{Goals({{CellType::Stone, 9}})});
    EXPECT_EQ(controller->GoalEntries().size(), 1u);
}

TEST_F(LevelUIControllerTest, AGuestWinIsRecordedPaidAndHandedToTheShell) {
    // Level 7 is saved before the win because the shell must be told the level just finished,
    // while the saved one moves on to 8.
    Data::SaveSystem::SaveCurrentLevel(7);
    auto shell = std::make_shared<Testing::FakeShell>();
    ShellLink::Register(shell);
    ASSERT_TRUE(Data::MendrelEconomy::Begin());
    // Read after the attempt has begun, so that the difference checked below holds the win bonus
    // and nothing else.
    const int diamonds = Data::MendrelEconomy::Diamonds();
    Core::EventBus::Publish(Core::GameWonEvent{});
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), diamonds + Data::MendrelEconomy::WinBonus);
    EXPECT_EQ(shell->victories, std::vector<int>{7}) << "the level read before the unlock";
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 8);
    EXPECT_EQ(Data::MendrelRewards::Wins(), 1);
    EXPECT_EQ(Data::MendrelRewards::Stars(), 1);
    EXPECT_FALSE(winPopup->ActiveSelf()) << "the shell shows the victory, not the fallback";
}

TEST_F(LevelUIControllerTest, WithoutAShellThePopupGrowsInThenTheStarsOneAfterAnother) {
    Core::EventBus::Publish(Core::GameWonEvent{});
    EXPECT_TRUE(winPopup->ActiveSelf());
    // The popup is active but still at scale 0 before any frame has run, so it cannot flash up at
    // full size.
    EXPECT_FLOAT_EQ(Scale(winPopup), 0.0f);
    Step(19);  // 0.3 s and the completion frame
    EXPECT_NEAR(Scale(winPopup), 1.0f, 1e-3f);
    // Star i starts i x 0.25 s after the popup has grown in, on real time even while paused.
    engine.GetTime().SetTimeScale(1.0f);
    // Counted from the end of the popup's growth, the checks come after 2, 17 and 32 frames, about
    // 0.03, 0.28 and 0.53 s. Those lie just past the star starts at 0, 0.25 and 0.5 s, so each
    // check sees one more star moving and the next still at 0.
    Step(2);
    EXPECT_GT(Scale(stars[0]), 0.0f);
    EXPECT_FLOAT_EQ(Scale(stars[1]), 0.0f);
    Step(15);  // 0.28 s after the popup
    EXPECT_GT(Scale(stars[1]), 0.0f);
    EXPECT_FLOAT_EQ(Scale(stars[2]), 0.0f);
    Step(15);  // 0.53 s
    EXPECT_GT(Scale(stars[2]), 0.0f);
    Step(60);
    for (const auto& star : stars) EXPECT_NEAR(Scale(star), 1.0f, 1e-3f);
}

TEST_F(LevelUIControllerTest, ASignedInWinWaitsForTheServer) {
    Data::SaveSystem::SaveCurrentLevel(3);
    auto shell = std::make_shared<Testing::FakeShell>();
    ShellLink::Register(shell);
    auto session = std::make_shared<Testing::FakeAccount>();
    Data::AccountState::Register(session);
    Core::EventBus::Publish(Core::GameWonEvent{});
    // Stops the test when nothing was sent, because the next lines read the first element.
    ASSERT_EQ(session->sent.size(), 1u);
    EXPECT_EQ(session->sent[0].action, "win");
    EXPECT_EQ(session->sent[0].sku, "");
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 3) << "nothing is recorded locally";
    EXPECT_EQ(Data::MendrelRewards::Wins(), 0);
    EXPECT_TRUE(shell->victories.empty());
    // The fake account completes nothing by itself. This call plays the server's yes, and only
    // then does the shell hear of the victory, with the level that was current at the win.
    session->sent[0].done(true);
    EXPECT_EQ(shell->victories, std::vector<int>{3});

    // A refusal shows the shell's dialog, whose retry refreshes the profile.
    session->status = "Acik bolum yok.";
    Core::EventBus::Publish(Core::GameWonEvent{});
    // The second win was added at index 1; index 0 is the request already answered. The session's
    // status text becomes the message of the shell's dialog.
    session->sent[1].done(false);
    EXPECT_EQ(shell->failures, std::vector<std::string>{"Acik bolum yok."});
    // Calling an empty std::function throws, so the test stops here if no retry was handed over.
    ASSERT_TRUE(shell->retry);
    shell->retry();
    EXPECT_EQ(session->refreshes, 1);
    EXPECT_EQ(session->sent.size(), 2u) << "the win is not sent again";
}

TEST_F(LevelUIControllerTest, ALossOpensTheStoresFailureDialogOrElseTheLosePopup) {
    // No store overlay exists in the scene yet, so the controller falls back to its own popup.
    Core::EventBus::Publish(Core::GameLostEvent{});
    EXPECT_TRUE(losePopup->ActiveSelf());

    // Hidden again by hand, so that the last check can tell whether the second loss opened it.
    losePopup->SetActive(false);
    auto overlay = engine.ActiveScene().CreateObject("Store")->AddComponent<EconomyOverlay>();
    // Gives the new overlay a frame to start before the loss asks for its dialog.
    Step();
    Core::EventBus::Publish(Core::GameLostEvent{});
    EXPECT_TRUE(overlay->DialogOpen());
    EXPECT_TRUE(overlay->IsFailureDialog());
    EXPECT_FALSE(losePopup->ActiveSelf());
}

TEST_F(LevelUIControllerTest, RetryTakesTheAttemptsLifeAndGoesHomeWhenNoneIsLeft) {
    // Two lives cover both outcomes: the first retry leaves one and is admitted, the second leaves
    // none and is refused.
    StoreLedger(2, 100, "0");
    // A retry charges the life of the attempt in progress, so one has to be open first.
    ASSERT_TRUE(Data::MendrelEconomy::Begin());
    controller->OnRetryClicked();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 1);
    // A scene switch happens at the end of a frame. The lives change at once, but the scene's name
    // and the old controller can only be checked after this step.
    Step();
    EXPECT_EQ(engine.ActiveScene().Name(), "LevelScene");
    EXPECT_FALSE(controller->IsAlive()) << "the level was loaded again";

    // The last life: the next attempt is refused and the player goes home.
    auto again = engine.ActiveScene().CreateObject("Level UI")->AddComponent<LevelUIController>();
    Step();
    // No Begin is needed here: the first retry already opened this attempt, and giving it up takes
    // the lives from 1 to 0.
    again->OnRetryClicked();
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 0);
    Step();
    EXPECT_EQ(engine.ActiveScene().Name(), "MainScene");
}

}  // namespace
}  // namespace Match3::UI
