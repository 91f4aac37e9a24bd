// The gallery's shots of the shell: the home screen at three estate stages, the pause menu, the
// victory and connection dialogs, and the screens the home buttons open.
#pragma once

#include <vector>

#include "Tools/Gallery.h"

namespace Match3::Tools {

std::vector<GalleryShot> ShellShots();

}  // namespace Match3::Tools
