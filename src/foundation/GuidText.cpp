#include "foundation/GuidText.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <random>

namespace VelmoraTools {

std::string GuidText::New() {
    // Identity, not game randomness: kept apart from the seeded shared generator.
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t word = generator();
        for (size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0Fu) | 0x40u);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3Fu) | 0x80u);
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{0:02x}", bytes[i]);
    }
    return text;
}

}  // namespace VelmoraTools
