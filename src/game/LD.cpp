/*
 * Looks up a level's phases by wrapped index and adds up their lengths.
 */
#include "game/LD.h"

#include "engine/Log.h"

namespace freefall {

BasicPhase* LD::GetPhase(int index) const {
    if (phases.empty()) {
        engine::Log::Error("[LD] GetPhase({0}): the level design has no phases", index);
        return nullptr;
    }
    const int count = nbrPhases();
    // A C++ remainder keeps the sign of the dividend: with 3 phases, -1 gives -1, then 2, then 2.
    const int wrapped = ((index % count) + count) % count;
    return phases[static_cast<size_t>(wrapped)].get();
}

float LD::FullDuration() const {
    float total = 0.0f;
    for (const std::shared_ptr<BasicPhase>& phase : phases) {
        if (phase) total += phase->Duration;
    }
    return total;
}

}  // namespace freefall
