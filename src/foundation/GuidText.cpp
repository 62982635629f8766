#include "foundation/GuidText.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/SecureRandom.h"

namespace VelmoraTools {

std::string GuidText::New() {
    // Identity, not game randomness: all 122 random bits come from the system's
    // cryptographic generator, never from the seeded shared one.
    std::array<std::byte, 16> random{};
    engine::SecureRandom::Fill(random);
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random[i]);
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0Fu) | 0x40u);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3Fu) | 0x80u);
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{0:02x}", bytes[i]);
    }
    return text;
}

}  // namespace VelmoraTools
