/*
 * Rolls random spots, angles and delays for an element, and steps the phase's cursor through its
 * elements.
 */
#include "game/FreeFallPhase.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/PhaseCursor.h"

namespace freefall {

engine::Vector3 FreeFallPhase::FreeFallPhaseElement::RollPosition() const {
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(_randomMinBounds.x, _randomMaxBounds.x);
    // The bounds are 2D, so their y holds z: minimum (-3, 2) and maximum (3, 8) give x in -3..3
    // and z in 2..8.
    const float z = random.Range(_randomMinBounds.y, _randomMaxBounds.y);
    return {x, 0.0f, z};
}

engine::Vector3 FreeFallPhase::FreeFallPhaseElement::RollEuler() const {
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(_randomAngleMinBounds.x, _randomAngleMaxBounds.x);
    const float y = random.Range(_randomAngleMinBounds.y, _randomAngleMaxBounds.y);
    const float z = random.Range(_randomAngleMinBounds.z, _randomAngleMaxBounds.z);
    return {x, y, z};
}

float FreeFallPhase::FreeFallPhaseElement::RollDelay() const {
    return engine::Random::Shared().Range(DelayBounds.x, DelayBounds.y);
}

const FreeFallPhase::FreeFallPhaseElement* FreeFallPhase::NextElement() {
    if (_elements.empty()) {
        engine::Log::Warning("[FreeFallPhase] NextElement: the phase has no elements");
        return nullptr;
    }
    const int index = PhaseCursor::Advance(_index, static_cast<int>(_elements.size()), _loop);
    // A negative index becomes null without a log line, so callers must test the result. The
    // pointer refers into _elements and holds only until SetElements replaces them.
    return index < 0 ? nullptr : &_elements[static_cast<size_t>(index)];
}

}  // namespace freefall
