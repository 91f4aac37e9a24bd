// The dialogs' and scenes' entrances, on real time (a paused level's dialogs come in too).
#include "UI/Kit/Entrance.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::UI {

// Starts the tweens that bring a dialog or a scene in, then returns without waiting for them. Each
// motion sets its starting look at once and lets an unscaled tween run to the end value. A missing
// backdrop or panel is skipped, and a scene's veil destroys itself when its fade completes.
void Entrance::Dialog(Platform::Engine& engine, const std::shared_ptr<Platform::GameObject>& backdrop,
                      const std::shared_ptr<Platform::GameObject>& panel) {
    auto& tweens = engine.Tweens();
    if (const auto dimmer = backdrop ? backdrop->GetComponent<Platform::Image>() : nullptr) {
        Platform::Color colour = dimmer->GetColor();
        // The dimmer's own alpha is remembered as the fade's target before it is zeroed, so the
        // fade ends at the look the dialog was built with.
        const float alpha = colour.a;
        colour.a = 0.0f;
        dimmer->SetColor(colour);
        tweens.Alpha(dimmer, alpha, BackdropSeconds)->SetEase(Platform::Ease::OutQuad).SetUnscaled();
    }
    if (panel) {
        panel->GetTransform().SetLocalScale({PanelScale, PanelScale, 1.0f});
        tweens.Scale(panel->weak_from_this(), 1.0f, PanelSeconds)->SetEase(Platform::Ease::OutBack).SetUnscaled();
    }
}

std::shared_ptr<Platform::GameObject> Entrance::Scene(Platform::GameObject& owner, Platform::Color colour, int order) {
    auto veil = owner.CreateChild(VeilName);
    veil->AddComponent<Platform::Canvas>()->SetSortOrder(order);
    auto cover = veil->CreateChild("Cover");
    auto rect = cover->AddComponent<Platform::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With anchors on opposite corners, a zero size delta makes the cover exactly fill the canvas.
    rect->SetSizeDelta({});
    auto image = cover->AddComponent<Platform::Image>();
    image->SetColor(colour);
    // Only a picture: every touch goes through to the screen below.
    image->SetRaycastTarget(false);
    owner.GetEngine().Tweens()
        .Alpha(image, 0.0f, Seconds)
        ->SetEase(Platform::Ease::OutQuad)
        .SetUnscaled()
        .OnComplete([weak = std::weak_ptr(veil)] {
            // The weak pointer keeps the tween from holding the veil alive, and the check covers
            // an owner that destroyed it before the fade ended.
            if (const auto done = weak.lock(); done && done->IsAlive()) done->Destroy();
        });
    return veil;
}

}  // namespace Match3::UI
