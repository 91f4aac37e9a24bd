// The per-scene root of everything the game builds by code: a hook installed at start-up gives every
// loaded scene one "Mendrel Presentation" object, which attaches the interface components, applies the
// player settings, dresses the level scene's camera, synthesises and plays the three sound effects and
// draws the main scene's title.
#pragma once

#include <memory>
#include <string>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/TextLabel.h"

namespace Match3::Platform {
class Engine;
class GameObject;
class Scene;
}  // namespace Match3::Platform

namespace Match3::UI {

class MendrelPresentation : public Platform::Component {
public:
    static constexpr const char* ObjectName = "Mendrel Presentation";
    static constexpr const char* TitleName = "Mendrel Title";
    static constexpr int TitleSortOrder = 30;
    static constexpr float SourceVolume = 0.22f;
    // Real seconds between two pop sounds: a cascade popping many tiles in one frame plays one.
    static constexpr double PopInterval = 0.065;
    static constexpr Platform::Color LevelClearColor{0.035f, 0.075f, 0.15f, 1.0f};

    // Installs the scene-loaded hook; run once from a start-up hook, before the first scene has loaded.
    static void Boot(Platform::Engine& engine);
    // The hook: one presentation object in the loaded scene (a scene that already has one keeps it).
    static void Loaded(Platform::Scene& scene);
    // One centred, bold, outlined title line anchored at (0.5, y) of `parent`, 1000 x `height` units.
    static std::shared_ptr<Platform::TextLabel> Label(const std::shared_ptr<Platform::GameObject>& parent,
                                                      const std::string& value, float y, float size,
                                                      Platform::Color colour, float height);

    // Event handlers.
    void Popped(const Core::TilePoppedEvent& e);
    void Blasted(const Core::PowerUpActivatedEvent& e);
    void Won(const Core::GameWonEvent& e);

    // The sounds made when the component started (null before and after).
    const Platform::AudioClipRef& PopClip() const { return pop; }
    const Platform::AudioClipRef& BlastClip() const { return blast; }
    const Platform::AudioClipRef& WinClip() const { return win; }
    std::shared_ptr<Platform::AudioSource> Source() const { return source.lock(); }

protected:
    // The interface components come with the presentation, so they start in the scene's first frame
    // together with the board: no frame shows the board without its bars.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AttachInterface();
    void DressLevelScene();
    void BuildTitle();
    void Play(const Platform::AudioClipRef& clip);

    std::weak_ptr<Platform::AudioSource> source;
    Platform::AudioClipRef pop;
    Platform::AudioClipRef blast;
    Platform::AudioClipRef win;
    double lastPop = -1.0e9;
    Core::Subscriptions subscriptions;
};

}  // namespace Match3::UI
