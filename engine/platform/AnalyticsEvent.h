#pragma once
// One event as sent to the analytics service, kept by the desktop and test backends.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class ProgressionStatus : int32_t { Start = 0, Complete = 1, Fail = 2 };

struct AnalyticsEvent {
    enum class Kind : int32_t { Progression, Design };

    Kind kind = Kind::Design;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events
    std::string id;               // design: the colon-separated id; progression: the first name
    std::string secondary;        // progression: the second name, may be empty
    std::optional<double> value;  // design: the value; progression: the score

    // "progression Complete Level_0001 (score 0)", "design Time:Level_0001 = 12.5".
    std::string Describe() const;
    bool operator==(const AnalyticsEvent&) const = default;
};

const char* ToString(ProgressionStatus status);

}  // namespace engine
