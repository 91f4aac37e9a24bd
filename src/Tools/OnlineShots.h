// The gallery's shots of the online screens, taken against a real local game server that each shot
// starts for itself (mendrel-server beside the tool, or $MENDREL_SERVER_BINARY).
#pragma once

#include <vector>

#include "Tools/Gallery.h"

namespace Match3::Tools {

std::vector<GalleryShot> OnlineShots();

}  // namespace Match3::Tools
