/*
 * Hands out a phase's elements either through a cursor that wraps from last to first, or by index,
 * which leaves the cursor alone.
 */
#include "game/ShootPhase.h"

#include "engine/Log.h"
#include "game/PhaseCursor.h"

namespace freefall {

const ShootPhase::ShootPhaseElement* ShootPhase::NextElement() {
    if (_elements.empty()) {
        engine::Log::Warning("[ShootPhase] NextElement: the phase has no elements");
        return nullptr;
    }
    // With three elements and the cursor at 2, Cycle gives (2 + 1) % 3 = 0.
    return &_elements[static_cast<size_t>(PhaseCursor::Cycle(_index, nbrElements()))];
}

const ShootPhase::ShootPhaseElement* ShootPhase::GetElement(int index) const {
    if (index < 0 || index >= nbrElements()) {
        engine::Log::Warning("[ShootPhase] GetElement: index {0} is outside the {1} elements", index,
                             nbrElements());
        return nullptr;
    }
    return &_elements[static_cast<size_t>(index)];
}

}  // namespace freefall
