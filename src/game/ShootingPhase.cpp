/*
 * Walks the record with a cursor that can run past the end, and rolls an element's delay on
 * request.
 */
#include "game/ShootingPhase.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/PhaseCursor.h"

namespace freefall {

float ShootingPhase::ShootPhaseElement::RollDelay() const {
    return engine::Random::Shared().Range(DelayBounds.x, DelayBounds.y);
}

const ShootingPhase::ShootPhaseElement* ShootingPhase::NextElement() {
    if (_elements.empty()) {
        engine::Log::Warning("[ShootingPhase] NextElement: the phase has no elements");
        return nullptr;
    }
    const int index = PhaseCursor::Advance(_index, static_cast<int>(_elements.size()), _loop);
    // Without looping, two elements give 0, 1, then null with the cursor at 2, where IsOver turns
    // true.
    return index < 0 ? nullptr : &_elements[static_cast<size_t>(index)];
}

}  // namespace freefall
