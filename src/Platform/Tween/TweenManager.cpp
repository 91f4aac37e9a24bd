#include "Platform/Tween/TweenManager.h"

namespace Match3::Platform {

void TweenManager::Update(float /*scaledDelta*/, float /*unscaledDelta*/) {}

}  // namespace Match3::Platform
