// Start-up hook, per-scene set-up, the title and the sound handlers.
#include "UI/MendrelPresentation.h"

#include "Core/EventBus.h"
#include "Core/TransitionManager.h"
#include "Data/MendrelSettings.h"
#include "Data/SaveSystem.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/RectTransform.h"
#include "UI/BoosterTargets.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"
#include "UI/LevelGuide.h"
#include "UI/ModernHud.h"
#include "UI/Tone.h"
#include "VFX/MendrelEffects.h"

namespace Match3::UI {

void MendrelPresentation::Boot(Platform::Engine& engine) { engine.AddSceneLoadedHook(&MendrelPresentation::Loaded); }

void MendrelPresentation::Loaded(Platform::Scene& scene) {
    // A second presentation in one scene would subscribe its handlers again and play each sound
    // twice, so running the hook again on the same scene adds nothing.
    if (scene.FindFirst<MendrelPresentation>()) return;
    scene.CreateObject(ObjectName)->AddComponent<MendrelPresentation>();
}

void MendrelPresentation::Awake() { AttachInterface(); }

void MendrelPresentation::Start() {
    Data::MendrelSettings::Apply(GetEngine());
    const std::string& sceneName = GetEngine().ActiveScene().Name();
    // The scene's name picks the extras: the level scene is dressed here, the main scene gets its
    // title at the end of Start, and a scene with another name gets neither.
    if (sceneName == Core::TransitionManager::LevelSceneName) DressLevelScene();

    auto player = Object().AddComponent<Platform::AudioSource>();
    player->SetVolume(SourceVolume);
    // Only a weak pointer is kept, because the source belongs to this object. Play locks it for
    // each sound.
    source = player;

    // The clips are made before the subscriptions below, because the handlers play them as soon as
    // an event arrives.
    pop = Tone(540.0f, 0.1f);
    blast = Tone(110.0f, 0.25f);
    win = Tone(880.0f, 0.45f);

    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelPresentation::Popped));
    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelPresentation::Blasted));
    subscriptions.Add(Core::EventBus::Subscribe(this, &MendrelPresentation::Won));

    if (sceneName == Core::TransitionManager::MainSceneName) BuildTitle();
}

void MendrelPresentation::AttachInterface() {
    // Each component builds its own interface and decides by the scene's name what belongs there.
    // The store overlay, the shell, the level guide and the HUD bar come first, in this order:
    Object().AddComponent<EconomyOverlay>();
    Object().AddComponent<GameShell>();
    Object().AddComponent<LevelGuide>();
    Object().AddComponent<ModernHud>();
    Object().AddComponent<BoosterTargets>();
    Object().AddComponent<VFX::MendrelEffects>();
}

void MendrelPresentation::DressLevelScene() {
    // With the background sprite switched off, the camera's clear colour shows in its place. The
    // sprite and the camera are looked up separately, so a scene that lacks one still gets the
    // other step.
    if (auto background = GetEngine().FindObject("SceneBackground")) {
        if (auto renderer = background->GetComponent<Platform::SpriteRenderer>()) renderer->SetEnabled(false);
    }
    if (auto camera = Platform::Camera::Main(GetEngine())) camera->SetClearColor(LevelClearColor);
}

void MendrelPresentation::BuildTitle() {
    auto title = Object().CreateChild(TitleName);
    title->AddComponent<Platform::Canvas>()->SetSortOrder(TitleSortOrder);
    auto scaler = title->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    scaler->SetMatchWidthOrHeight(0.5f);
    // The two lines are spaced by their anchors. On a canvas 1920 units high they sit at 0.82 and
    // 0.69, about 250 units apart, while half of each box, 170 and 45, takes 215, so the boxes
    // stay clear of each other. A larger height for either line uses up the remaining 35 units.
    Label(title, "MENDREL\nMATCH", 0.82f, 140.0f, {1.0f, 0.89f, 0.34f, 1.0f}, 340.0f);
    Label(title, "BOLUM " + std::to_string(Data::SaveSystem::GetCurrentLevel()), 0.69f, 48.0f,
          {1.0f, 1.0f, 1.0f, 1.0f}, 90.0f);
}

std::shared_ptr<Platform::TextLabel> MendrelPresentation::Label(const std::shared_ptr<Platform::GameObject>& parent,
                                                                const std::string& value, float y, float size,
                                                                Platform::Color colour, float height) {
    auto node = parent->CreateChild("Title");
    auto rect = node->AddComponent<Platform::RectTransform>();
    // Both anchor corners share this one point, so the size delta below is the box's real size and
    // not a margin added to a stretched parent.
    rect->SetAnchor({0.5f, y});
    rect->SetSizeDelta({1000.0f, height});
    rect->SetAnchoredPosition({});

    auto label = node->AddComponent<Platform::TextLabel>();
    label->SetStyle({.fontSize = size, .bold = true, .display = true, .color = colour});
    label->SetText(value);
    label->SetOutline({0.22f, 0.1f, 0.36f, 1.0f}, 0.17f);
    return label;
}

void MendrelPresentation::Play(const Platform::AudioClipRef& clip) {
    if (auto player = source.lock()) player->PlayOneShot(clip);
}

void MendrelPresentation::Popped(const Core::TilePoppedEvent&) {
    // The gap is measured from the last pop that was played, not from the last event, because a
    // refused event leaves lastPop alone. Pops at 0, 0.04 and 0.07 seconds play the first and the
    // third. The large negative start value of lastPop lets the very first pop through.
    const double now = GetEngine().GetTime().RealTime();
    if (now - lastPop < PopInterval) return;
    lastPop = now;
    Play(pop);
}

// There is no interval here or in Won: each event plays its clip.
void MendrelPresentation::Blasted(const Core::PowerUpActivatedEvent&) { Play(blast); }

void MendrelPresentation::Won(const Core::GameWonEvent&) { Play(win); }

void MendrelPresentation::OnDestroy() {
    // The subscriptions go first, so no event can reach a handler whose clip has already been
    // released.
    subscriptions.Reset();
    pop.reset();
    blast.reset();
    win.reset();
}

}  // namespace Match3::UI
