// Building the estate for a stage, the pop-in of the details and the slow breathing.
#include "UI/EstateArt.h"

#include <algorithm>
#include <cmath>

#include "Data/MendrelRewards.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/Render/Graphics.h"
#include "Platform/UI/RectLayout.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::UI {
namespace {

// Callers use the RectTransform without a null check, so it must be added here before the node is
// returned.
std::shared_ptr<Platform::GameObject> Element(const std::shared_ptr<Platform::GameObject>& parent, const char* name) {
    auto node = parent->CreateChild(name);
    node->AddComponent<Platform::RectTransform>();
    return node;
}

}  // namespace

// The order of the entries is the order of appearance: stage 1 shows the first, stage 2 the first
// two. The leading number picks the picture strip and must stay within 0 to 3, because Build
// indexes `decor` with it.
const std::array<EstateArt::Detail, EstateArt::MaxDetails>& EstateArt::Details() {
    static const std::array<Detail, MaxDetails> details{{
        {2, {0.26f, 0.40f}, {270.0f, 380.0f}},
        {0, {0.52f, 0.43f}, {340.0f, 400.0f}},
        {3, {0.77f, 0.39f}, {280.0f, 330.0f}},
        {1, {0.22f, 0.51f}, {290.0f, 380.0f}},
        {2, {0.82f, 0.51f}, {230.0f, 320.0f}},
        {3, {0.38f, 0.33f}, {250.0f, 270.0f}},
    }};
    return details;
}

// The picture alternates with each block of six stages: 6 to 11 give the harbor (6 / 6 = 1, odd),
// 12 to 17 the mansion again (12 / 6 = 2, even).
bool EstateArt::Harbor(int stage) {
    // Integer division rounds toward zero, so every stage below 6 (negatives too) is the mansion.
    return (stage / RenovationsPerVariant) % 2 != 0;
}

int EstateArt::DetailCount(int stage) { return std::clamp(stage, 0, MaxDetails); }

// With a null parent nothing is built, `background` stays empty and Update returns at once.
void EstateArt::Initialize(const std::shared_ptr<Platform::GameObject>& parent) {
    if (!parent) return;
    auto back = Element(parent, "Estate art");
    auto rect = back->GetComponent<Platform::RectTransform>();
    rect->SetAnchor({0.5f, 0.5f});
    rect->SetSizeDelta(Platform::CanvasScaler::DefaultReference);
    // Puts the picture behind whatever else the parent holds.
    back->GetTransform().SetAsFirstSibling();
    auto image = back->AddComponent<Platform::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(Platform::Sprite::Load(MansionPicture));
    background = back;

    auto garden = Element(back, "Garden upgrades");
    garden->GetComponent<Platform::RectTransform>()->SetAnchor({0.5f, 0.5f});
    garden->GetComponent<Platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    layer = garden;

    if (const auto texture = Platform::Texture::Load(DecorPicture)) {
        // The decor picture holds four equal strips side by side. A 1024 pixel wide texture would
        // give strips of 256, the third starting at x = 512.
        const float strip = static_cast<float>(texture->Width()) / 4.0f;
        const auto height = static_cast<float>(texture->Height());
        for (int i = 0; i < 4; ++i) {
            decor[static_cast<std::size_t>(i)] = Platform::Sprite::Create(
                texture, {strip * static_cast<float>(i), 0.0f, strip, height}, {0.5f, 0.5f},
                Platform::Sprite::DefaultPixelsPerUnit);
        }
    }
    // Build reads `background`, `layer` and `decor`, so it has to come after they are set.
    Build();
    Cover(*back);
}

// Destroyed details are left out, so an index in the result need not match the index in `parts`.
std::vector<std::shared_ptr<Platform::GameObject>> EstateArt::Parts() const {
    std::vector<std::shared_ptr<Platform::GameObject>> live;
    for (const auto& weak : parts) {
        if (auto part = weak.lock(); part && part->IsAlive()) live.push_back(std::move(part));
    }
    return live;
}

void EstateArt::ClearParts() {
    for (const auto& weak : parts) {
        if (const auto part = weak.lock()) {
            // The pop-in tween is killed before its target is destroyed.
            GetEngine().Tweens().Kill(static_cast<const void*>(part.get()));
            part->Destroy();
        }
    }
    parts.clear();
    positions.clear();
}

void EstateArt::Build() {
    // Recorded before the early returns below, so Update does not call Build again each frame when
    // there is nothing to place.
    stage = Data::MendrelRewards::Renovations();
    const auto back = background.lock();
    if (!back) return;
    if (const auto image = back->GetComponent<Platform::Image>()) {
        image->SetSprite(Platform::Sprite::Load(Harbor(stage) ? HarborPicture : MansionPicture));
    }
    // Runs ahead of the decor check, so old details go even if no new ones can be made.
    ClearParts();
    const auto garden = layer.lock();
    if (!garden || !HasDecor()) return;
    const int count = DetailCount(stage);
    for (int i = 0; i < count; ++i) {
        const Detail& detail = Details()[static_cast<std::size_t>(i)];
        auto part = Element(garden, "Garden detail");
        auto rect = part->GetComponent<Platform::RectTransform>();
        rect->SetAnchor(detail.anchor);
        rect->SetSizeDelta(detail.size);
        auto image = part->AddComponent<Platform::Image>();
        image->SetSprite(decor[static_cast<std::size_t>(detail.strip)]);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        // Every detail starts at zero, so a rebuild replays the pop-in for the whole set and not
        // just the newest one.
        part->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        GetEngine()
            .Tweens()
            .Scale(part->weak_from_this(), 1.0f, PopSeconds)
            ->SetEase(Platform::Ease::OutBack)
            .SetUnscaled();
        parts.push_back(part);
        // The resting position, at the same index as the part. Update sways around it.
        positions.push_back(rect->Placement().anchoredPosition);
    }
}

void EstateArt::Update() {
    const auto back = background.lock();
    if (!back || !back->IsAlive()) return;
    // A renovation made behind a dialog pops in once the home screen shows again, where it is seen.
    if (Data::MendrelRewards::Renovations() != stage && back->ActiveInHierarchy()) Build();
    // Repeated each frame to follow a resized window. It sets the size of the picture and leaves
    // its scale to the breathing below.
    Cover(*back);
    age += GetEngine().GetTime().UnscaledDeltaTime();
    // Swings between 1.008 and 1.016, about 35 seconds a cycle. Staying above 1 keeps the
    // picture's edges from drawing inside the window.
    const auto breathe = static_cast<float>(1.012 + 0.004 * std::sin(0.18 * age));
    back->GetTransform().SetLocalScale({breathe, breathe, breathe});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = parts[i].lock();
        // Skips without compacting, so `positions[i]` still belongs to `parts[i]`.
        if (!part) continue;
        const auto rect = part->GetComponent<Platform::RectTransform>();
        if (!rect) continue;
        // One radian of offset per index keeps the details from swaying in step.
        const double phase = static_cast<double>(i);
        // Computed from the resting position each time, so the sway never adds up to a drift.
        rect->SetAnchoredPosition({positions[i].x + static_cast<float>(1.7 * std::sin(0.65 * age + phase)),
                                   positions[i].y + static_cast<float>(1.4 * std::sin(1.1 * age + phase))});
    }
}

void EstateArt::Cover(Platform::GameObject& back) {
    // The picture keeps its shape and fills the window: cropped at the sides of a wide window, at the top
    // and bottom of a tall one, never stretched. The details scale with it and keep their places on it.
    auto& graphics = GetEngine().GetGraphics();
    const Platform::Vec2 screen{static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};
    const Platform::Vec2 reference = Platform::CanvasScaler::DefaultReference;
    const float units = Platform::ScreenMatchScale(screen, reference, 0.5f);
    // Guards the divisions below; the last size stays in place.
    if (!(units > 0.0f)) return;
    // The larger ratio wins. For a window of twice the reference width and the same height, with
    // `units` at 1.25, the ratios are 1.6 and 0.8, so both sides grow by 1.6.
    const float cover = std::max(screen.x / units / reference.x, screen.y / units / reference.y);
    const auto rect = back.GetComponent<Platform::RectTransform>();
    if (rect) rect->SetSizeDelta({reference.x * cover, reference.y * cover});
    // Scaled and not resized, because the details have fixed sizes that must grow with the
    // picture.
    if (const auto garden = layer.lock()) garden->GetTransform().SetLocalScale({cover, cover, 1.0f});
}

// Unlike ClearParts, this stops the tweens but leaves the detail objects in the scene tree.
void EstateArt::OnDestroy() {
    for (const auto& weak : parts) {
        if (const auto part = weak.lock()) GetEngine().Tweens().Kill(static_cast<const void*>(part.get()));
    }
    parts.clear();
    positions.clear();
    decor = {};
}

}  // namespace Match3::UI
