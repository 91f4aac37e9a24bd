// Version-4 UUIDs drawn from std::random_device (the kernel's random source on this platform).
#include "Platform/System/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace Match3::Platform {

// Fills 16 bytes from four 32-bit draws, overwrites the version and variant bits, and writes the
// bytes as hexadecimal text.
std::string Uuid::NewV4() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = static_cast<std::uint32_t>(source());
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Only the high half is replaced: 0xAB becomes 0x4B, so the 13th digit is 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10 and six stay random: 0xFF becomes 0xBF, so the 17th digit is 8,
    // 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t b : bytes) {
        text.push_back(Digits[b >> 4]);
        text.push_back(Digits[b & 0x0F]);
    }
    return text;
}

}  // namespace Match3::Platform
