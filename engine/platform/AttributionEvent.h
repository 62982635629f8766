#pragma once
#include <optional>
#include <string>

namespace engine {

// One event as tracked by an attribution service.
struct AttributionEvent {
    std::string name;
    std::optional<double> value;
    bool operator==(const AttributionEvent&) const = default;
};

}  // namespace engine
