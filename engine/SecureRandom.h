#pragma once
// Bytes from the operating system's cryptographic generator (through libsodium), for
// identities and keys; never the seeded game generator.
#include <cstddef>
#include <span>

namespace engine {

class SecureRandom {
public:
    static void Fill(std::span<std::byte> bytes);
};

}  // namespace engine
