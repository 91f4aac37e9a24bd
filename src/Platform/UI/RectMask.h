// Clips an element's descendants to its rectangle, in drawing and in hit-testing: what lies outside is
// neither seen nor touched (a scroll view's viewport).
#pragma once

#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class RectMask : public Component {};

}  // namespace Match3::Platform
