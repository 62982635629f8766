#include "engine/SecureRandom.h"

#include <sodium.h>

#include "engine/Log.h"

namespace engine {

void SecureRandom::Fill(std::span<std::byte> bytes) {
    // sodium_init may be called again and from any thread. randombytes_buf still reads
    // the system generator without it (and ends the process itself if it cannot).
    static const bool ready = [] {
        const bool initialised = sodium_init() >= 0;
        if (!initialised) Log::Error("SecureRandom: libsodium could not be initialised");
        return initialised;
    }();
    (void)ready;
    randombytes_buf(bytes.data(), bytes.size());
}

}  // namespace engine
