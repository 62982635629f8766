/*
 * Gives each haptic pattern its name as text.
 */
#include "engine/platform/HapticPattern.h"

namespace engine {

const char* ToString(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::Failure:
            return "Failure";
    }
    // Reached only by a number cast to the enum that matches none of its patterns.
    return "Unknown";
}

}  // namespace engine
