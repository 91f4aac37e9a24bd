// How screens come in: a dialog's backdrop fades in while its panel grows to its size, and a new
// scene fades in from the dimmed backdrop. Purely visual: nothing waits for it, touches reach the
// screen from its first frame, and it is over within Seconds of real time, so a still screen stops
// drawing right after.
#pragma once

#include <memory>

#include "Platform/Math/Vector.h"

namespace Match3::Platform {
class Engine;
class GameObject;
}  // namespace Match3::Platform

namespace Match3::UI {

class Entrance {
public:
    Entrance() = delete;

    // The longest of the motions.
    static constexpr float Seconds = 0.25f;
    static constexpr float BackdropSeconds = 0.2f;
    static constexpr float PanelSeconds = 0.22f;
    static constexpr float PanelScale = 0.92f;
    static constexpr const char* VeilName = "Scene veil";

    // The dialog `panel` on its dimmer `backdrop` comes in.
    static void Dialog(Platform::Engine& engine, const std::shared_ptr<Platform::GameObject>& backdrop,
                       const std::shared_ptr<Platform::GameObject>& panel);
    // A veil of `colour` over every canvas below `order`, made under `owner`, fades out and goes;
    // returns it, for an owner that goes sooner to take it along.
    static std::shared_ptr<Platform::GameObject> Scene(Platform::GameObject& owner, Platform::Color colour, int order);
};

}  // namespace Match3::UI
