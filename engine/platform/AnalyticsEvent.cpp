/*
 * Turns analytics events into one-line text, choosing the wording by event kind and leaving out
 * parts that are not set.
 */
#include "engine/platform/AnalyticsEvent.h"

#include <fmt/format.h>

namespace engine {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

std::string AnalyticsEvent::Describe() const {
    if (kind == Kind::Design) {
        // This tests whether a value is present, not whether it is non-zero, so a value of 0 is
        // still printed.
        return value ? fmt::format("design {0} = {1}", id, *value) : fmt::format("design {0}", id);
    }
    std::string text = fmt::format("progression {0} {1}", ToString(status), id);
    if (!secondary.empty()) text += " " + secondary;
    if (value) text += fmt::format(" (score {0})", *value);
    return text;
}

}  // namespace engine
