// The one pending home-screen notice.
#include "Data/HomeNotice.h"

#include <utility>

namespace Match3::Data {

namespace {

std::string& Pending() {
    static std::string text;
    return text;
}

}  // namespace

void HomeNotice::Post(std::string text) { Pending() = std::move(text); }

std::string HomeNotice::Take() { return std::exchange(Pending(), {}); }

}  // namespace Match3::Data
