/*
 * Maps each ad format to a lower-case word, which the desktop ad service puts in its log messages.
 */
#include "engine/platform/AdFormat.h"

namespace engine {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

}  // namespace engine
