// A message for the player that the home screen shows when it next comes up: why a level start was
// refused, why a session ended. The data layer posts it without knowing the interface.
#pragma once

#include <string>

namespace Match3::Data {

class HomeNotice {
public:
    HomeNotice() = delete;

    // Replaces any notice not yet shown.
    static void Post(std::string text);
    // The notice, once: the next call answers empty.
    static std::string Take();
};

}  // namespace Match3::Data
