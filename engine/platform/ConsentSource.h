#pragma once

namespace engine {

// Whether the player agreed to data collection; services start only with consent.
class ConsentSource {
public:
    virtual ~ConsentSource() = default;
    virtual bool HasConsent() const = 0;
};

}  // namespace engine
