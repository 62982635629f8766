/*
 * Forwards each vibration call to the backend that Services holds at that moment, so a replaced
 * backend takes effect with the next call.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/Services.h"

namespace engine {

void Haptics::LightImpact() {
    Services::Haptics().Play(HapticPattern::LightImpact);
}
void Haptics::MediumImpact() {
    Services::Haptics().Play(HapticPattern::MediumImpact);
}
void Haptics::HeavyImpact() {
    Services::Haptics().Play(HapticPattern::HeavyImpact);
}
void Haptics::Failure() {
    Services::Haptics().Play(HapticPattern::Failure);
}

}  // namespace engine
