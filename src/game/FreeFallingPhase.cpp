/*
 * Hands out the phase's elements in two ways: NextElement moves the shared cursor, while
 * GetElement looks one up by index and leaves the cursor alone. Elements read their placement from
 * the obstacle record they share.
 */
#include "game/FreeFallingPhase.h"

#include "engine/Log.h"
#include "game/FreeFallObstacle.h"
#include "game/PhaseCursor.h"

namespace freefall {

// Defined here because the header only forward-declares FreeFallObstacle, whose own header
// includes that one for the obstacle type.
engine::Vector3 FreeFallingPhase::FreeFallingPhaseElement::Position() const {
    return _freeFallObstacle ? _freeFallObstacle->Position() : engine::Vector3(0.0f);
}

engine::Vector3 FreeFallingPhase::FreeFallingPhaseElement::Euler() const {
    return _freeFallObstacle ? _freeFallObstacle->Euler() : engine::Vector3(0.0f);
}

FreeFallingPhase::FreeFallingPhaseElement::EObstacleType
FreeFallingPhase::FreeFallingPhaseElement::ObstacleType() const {
    return _freeFallObstacle ? _freeFallObstacle->Type() : EObstacleType::Jet;
}

const FreeFallingPhase::FreeFallingPhaseElement* FreeFallingPhase::NextElement() {
    if (_elements.empty()) {
        engine::Log::Warning("[FreeFallingPhase] NextElement: the phase has no elements");
        return nullptr;
    }
    // Kept within the list, so the cursor never overflows however long it cycles.
    return &_elements[static_cast<size_t>(PhaseCursor::Cycle(_index, nbrElements()))];
}

const FreeFallingPhase::FreeFallingPhaseElement* FreeFallingPhase::GetElement(int index) const {
    // With 3 elements, index 2 is the last to give one; 3 gives null without a warning.
    if (index < 0 || index >= nbrElements()) return nullptr;
    return &_elements[static_cast<size_t>(index)];
}

}  // namespace freefall
