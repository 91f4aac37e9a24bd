// The estate behind the home screen: the backdrop and garden details for each renovation stage, the
// rebuild when the count changes, the real-time breathing, and a missing decor picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Data/MendrelRewards.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/LedgerFixture.h"
#include "UI/EstateArt.h"

namespace Match3::UI {
namespace {

constexpr float Frame = Platform::FixedStep;

// Whether two textures hold the same picture (sampled on a grid).
bool SamePicture(const Platform::Texture& a, const Platform::Texture& b) {
    // Pictures of different sizes never count as the same, and past this point one pair of
    // coordinates fits both.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    // Steps by a sixteenth of the side in whole pixels, so both sides must be at least 16 pixels
    // long. A side of 160 is read at 0, 10, 20 and so on up to 150.
    for (int y = 0; y < a.Height(); y += a.Height() / 16) {
        for (int x = 0; x < a.Width(); x += a.Width() / 16) {
            const Platform::Color p = a.GetPixel(x, y);
            const Platform::Color q = b.GetPixel(x, y);
            // Allows a difference of 0.01 per channel, between two and three levels of 255. Alpha
            // is not compared.
            if (std::fabs(p.r - q.r) > 0.01f || std::fabs(p.g - q.g) > 0.01f || std::fabs(p.b - q.b) > 0.01f) return false;
        }
    }
    return true;
}

// Builds a small home panel with the estate inside it. The renovation count lives in the ledger's
// store, which is how the tests drive the estate.
class EstateArtTest : public Testing::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        engine.RegisterScene("Home", [](Platform::Scene&) {});
        engine.Boot("Home");
    }
    void TearDown() override {
        // One test points the store at its own temporary resources, so it is cleared here for the
        // tests that follow.
        Platform::ResourceStore::SetCurrent(nullptr);
        LedgerFixture::TearDown();
    }

    // A home panel on a canvas, with something already in it, and the estate built into it.
    std::shared_ptr<EstateArt> Build(int renovations) {
        // The count must be stored before Initialize, because the tests read the stage straight
        // after Build without stepping the engine.
        Store().SetInt(Data::MendrelRewards::RenovationsKey, renovations);
        auto canvas = engine.ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        canvas->AddComponent<Platform::CanvasScaler>();
        home = canvas->CreateChild("Home");
        home->AddComponent<Platform::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Created before the estate, so the check that the backdrop is the panel's first child
        // shows it was moved behind what was already there.
        home->CreateChild("Title");
        auto art = canvas->AddComponent<EstateArt>();
        art->Initialize(home);
        return art;
    }
    // Gives null when the backdrop has no image or no sprite, so the tests can report that instead
    // of crashing.
    static std::shared_ptr<Platform::Texture> Backdrop(const EstateArt& art) {
        const auto image = art.Background()->GetComponent<Platform::Image>();
        return image && image->GetSprite() ? image->GetSprite()->GetTexture() : nullptr;
    }

    std::shared_ptr<Platform::GameObject> home;
};

TEST_F(EstateArtTest, EachStageShowsItsBackdropAndDetails) {
    const auto mansion = Platform::Texture::Load(EstateArt::MansionPicture);
    const auto harbour = Platform::Texture::Load(EstateArt::HarborPicture);
    ASSERT_NE(mansion, nullptr);
    ASSERT_NE(harbour, nullptr);
    // If the two pictures looked alike, the comparisons below could not tell which one is shown.
    ASSERT_FALSE(SamePicture(*mansion, *harbour));
    struct Case {
        int renovations;
        bool harbour;
        int details;
    };
    // The backdrop changes every six renovations: 0 to 5 show the mansion, 6 to 11 the harbour, 12
    // the mansion again and 18 the harbour. The details grow by one per renovation and stop at
    // six; a negative count shows the mansion with none.
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {3, false, 3}, {5, false, 5}, {6, true, 6},
                          {11, true, 6}, {12, false, 6}, {18, true, 6}, {-2, false, 0}};
    for (const Case& c : cases) {
        const auto art = Build(c.renovations);
        // The stage is the stored count as it stands, so -2 stays -2 although it shows no details.
        EXPECT_EQ(art->Stage(), c.renovations);
        const auto shown = Backdrop(*art);
        ASSERT_NE(shown, nullptr) << c.renovations;
        EXPECT_TRUE(SamePicture(*shown, c.harbour ? *harbour : *mansion)) << c.renovations << " renovations";
        const auto parts = art->Parts();
        ASSERT_EQ(static_cast<int>(parts.size()), c.details) << c.renovations << " renovations";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Parts follow the order of the Details table, so part i is checked against row i.
            const EstateArt::Detail& row = EstateArt::Details()[i];
            const auto rect = parts[i]->GetComponent<Platform::RectTransform>();
            EXPECT_EQ(rect->Placement().anchorMin.x, row.anchor.x);
            EXPECT_EQ(rect->Placement().anchorMin.y, row.anchor.y);
            EXPECT_EQ(rect->Placement().sizeDelta.x, row.size.x);
            const auto image = parts[i]->GetComponent<Platform::Image>();
            EXPECT_TRUE(image->PreserveAspect());
            // Neither the details nor the backdrop may take pointer input meant for the panel's
            // own controls.
            EXPECT_FALSE(image->RaycastTarget());
            // Strip k of the 1200-wide decor picture starts at 300 k.
            EXPECT_EQ(image->GetSprite()->Rect().x, 300.0f * static_cast<float>(row.strip)) << "detail " << i;
            EXPECT_EQ(image->GetSprite()->Rect().width, 300.0f);
        }
        // The estate lies behind everything else in the panel.
        EXPECT_EQ(home->GetTransform().Children().front(), art->Background());
        EXPECT_FALSE(art->Background()->GetComponent<Platform::Image>()->RaycastTarget());
        // The panel's parent is the canvas, so the whole picture goes before the next row builds
        // another.
        home->GetTransform().Parent()->Destroy();
        art->Destroy();
        engine.Step(Frame);
    }
}

TEST_F(EstateArtTest, ARenovationRebuildsAndTheDetailsPopInOnRealTime) {
    const auto art = Build(5);
    engine.Step(Frame);
    // A paused game: the estate keeps moving.
    engine.GetTime().SetTimeScale(0.0f);
    // Only the stored count changes; the estate has to notice it by itself in the next step.
    Store().SetInt(Data::MendrelRewards::RenovationsKey, 6);
    engine.Step(Frame);
    EXPECT_EQ(art->Stage(), 6);
    // Kept until the end of the test, where the same object must still be in place.
    const auto parts = art->Parts();
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_LT(parts[0]->GetTransform().LocalScale().x, 0.5f) << "the new details start small";
    // Every detail is made anew by the rebuild, not just the sixth, so all of them must have grown
    // to full size after these steps.
    for (int i = 0; i < 40; ++i) engine.Step(Frame);
    for (const auto& part : art->Parts()) EXPECT_NEAR(part->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // One step before the pause, one for the rebuild and these 40 make 42. The age counts the
    // paused steps too and does not restart with the rebuild.
    EXPECT_NEAR(art->Age(), 42.0 * Frame, 1e-4);
    // Breathing stays within 1.008 and 1.016; the details sway a pixel or two around their places.
    for (int i = 0; i < 100; ++i) {
        engine.Step(0.37f);  // over a whole breath of 35 s
        const float scale = art->Background()->GetTransform().LocalScale().x;
        ASSERT_GE(scale, 1.008f - 1e-5f);
        ASSERT_LE(scale, 1.016f + 1e-5f);
        const Platform::Vec2 offset = art->Parts()[2]->GetComponent<Platform::RectTransform>()->Placement().anchoredPosition;
        ASSERT_LE(std::fabs(offset.x), 1.7f + 1e-4f);
        ASSERT_LE(std::fabs(offset.y), 1.4f + 1e-4f);
    }
    // No rebuild while the count stays: the same detail objects.
    EXPECT_EQ(art->Parts()[0], parts[0]);
}

// Only the two backdrops are copied, so the decor picture cannot be found. Counts 3 and 6 would
// otherwise show details, and 6 also needs the harbour backdrop.
TEST_F(EstateArtTest, WithoutTheDecorPictureOnlyTheBackdropShows) {
    Testing::TempDir resources;
    const std::filesystem::path built(MENDREL_BUILD_RESOURCES);
    std::filesystem::create_directories(resources / "Mendrel");
    for (const char* name : {"EstateBackdrop.png", "HarborBackdrop.png"}) {
        std::filesystem::copy_file(built / "Mendrel" / name, resources / "Mendrel" / name);
    }
    // Must be set before Build, which loads the pictures through the current store.
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(resources.Path()));
    for (int renovations : {0, 3, 6}) {
        const auto art = Build(renovations);
        EXPECT_FALSE(art->HasDecor());
        EXPECT_TRUE(art->Parts().empty()) << renovations;
        EXPECT_NE(Backdrop(*art), nullptr) << renovations;
    }
}

}  // namespace
}  // namespace Match3::UI
