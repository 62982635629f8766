#pragma once
// An attribution service of the publisher: named events with an optional value.
#include <optional>
#include <string>

namespace engine {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // Short name for logs ("desktop", the SDK's name on phones).
    virtual const char* Name() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void TrackEvent(const std::string& name, std::optional<double> value = {}) = 0;
};

}  // namespace engine
