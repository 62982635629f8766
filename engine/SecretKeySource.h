#pragma once
// The desktop's secret service (through libsecret), where the encrypted settings
// keep their key when one is running, so the key does not sit in a file beside
// the values it protects. Nothing here logs; failures come back as text.
#include <string>

namespace engine {

class SecretKeySource {
public:
    enum class Result { Found, NotFound, Failed };

    // Whether a secret service is running on the session bus. Never starts one,
    // and never starts a bus either.
    static bool Available();

    // The key kept for the settings database at `databasePath`.
    static Result Lookup(const std::string& databasePath, std::string& keyHex, std::string& failure);
    static bool Store(const std::string& databasePath, const std::string& keyHex, std::string& failure);
    static bool Remove(const std::string& databasePath, std::string& failure);
};

}  // namespace engine
