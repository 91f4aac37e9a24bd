// How scenes and dialogs come in: taps reach them from their first frame, the motion ends within its
// time so a still screen draws no new frame after it, and a dialog that replaces another does not
// come in again.
#include "UI/Kit/Entrance.h"

#include <gtest/gtest.h>

#include "Platform/Render/Graphics.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/UI/Image.h"
#include "UI/ModernHud.h"
#include "UI/Shell/ShellFixture.h"

namespace Match3::UI {
namespace {

class EntranceTest : public Testing::ShellFixture {
protected:
    std::shared_ptr<Platform::GameObject> Veil() { return game.FindObject(Entrance::VeilName); }
    bool Still() {
        game.RenderNow();
        Step();
        game.RenderNow();
        return game.GetGraphics().Layer().Unchanged();
    }
};

TEST_F(EntranceTest, TapsReachAScreenWhileItComesInAndTheMotionEndsInTime) {
    Boot("MainScene");
    ASSERT_NE(Veil(), nullptr) << "the scene fades in from the dimmed backdrop";
    // Mid-fade, the home buttons answer, and so do those of a dialog coming in.
    TapButton("AYARLAR");
    const auto dialog = Shell()->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(dialog->GetTransform().LocalScale().x, 1.0f) << "the dialog grows in";
    EXPECT_LT(dialog->GetTransform().Parent()->GetComponent<Platform::Image>()->GetColor().a, GameShell::DialogBackdrop.a)
        << "its backdrop fades in";
    TapButton("GERI");
    EXPECT_EQ(Shell()->Dialog(), nullptr);
    EXPECT_TRUE(Shell()->HomeShown());
    Wait(Entrance::Seconds);
    EXPECT_EQ(Veil(), nullptr) << "the veil goes once the scene is in";

    // Once in, a dialog draws no new frame.
    Wait(1.0f);  // the estate's details have popped in
    TapButton("AYARLAR");
    Wait(Entrance::Seconds);
    EXPECT_FLOAT_EQ(Shell()->Dialog()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(Still());
}

TEST_F(EntranceTest, ThePauseMenuFadesInAndAnswersAtOnce) {
    Boot("MainScene");
    TapButton("OYNA  \xC2\xB7  BOLUM 1");
    Wait(1.0f);
    ASSERT_EQ(Veil(), nullptr);
    TapButton(ModernHud::PauseLabel);
    ASSERT_TRUE(Shell()->HomeShown());
    EXPECT_NE(Veil(), nullptr);
    TapButton("DEVAM ET");
    EXPECT_FALSE(Shell()->HomeShown()) << "the menu answers while it fades in";
    TapButton(ModernHud::PauseLabel);
    Wait(Entrance::Seconds);
    EXPECT_EQ(Veil(), nullptr);
    EXPECT_TRUE(Still()) << "a paused level draws no new frame once the menu is in";
}

TEST_F(EntranceTest, ADialogThatReplacesAnotherTakesItsPlaceAtOnce) {
    Boot("MainScene");
    Wait(1.0f);
    TapButton("AYARLAR");
    Wait(Entrance::Seconds);
    // A screen built again over itself (as the social hub's tabs are) stays put.
    const auto panel = Shell()->DialogPanel("Again");
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform().Parent()->GetComponent<Platform::Image>()->GetColor().a,
                    GameShell::DialogBackdrop.a);
}

}  // namespace
}  // namespace Match3::UI
