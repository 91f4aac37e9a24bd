// Random version-4 UUIDs, used as idempotency ids.
#pragma once

#include <string>

namespace Match3::Platform {

class Uuid {
public:
    // 32 lowercase hexadecimal digits, no hyphens, from the operating system's random source.
    static std::string NewV4();
};

}  // namespace Match3::Platform
