// Background placement behind the board and its stretch to the camera's view.
#include "VFX/CameraFillBackground.h"

#include "Platform/Render/Camera.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/GameObject.h"

namespace Match3::VFX {

void CameraFillBackground::Start() {
    const auto camera = Platform::Camera::Main(GetEngine());
    const auto renderer = Object().GetComponent<Platform::SpriteRenderer>();
    if (!camera || !renderer || !renderer->GetSprite()) return;
    const float halfHeight = camera->OrthographicSize();
    const float aspect = camera->Aspect();
    const Platform::Vec2 size = renderer->GetSprite()->Size();
    // Stretched rather than cropped; later changes of the screen size are not followed.
    GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    GetTransform().SetLocalScale({2.0f * halfHeight * aspect / size.x, 2.0f * halfHeight / size.y, 1.0f});
}

}  // namespace Match3::VFX
