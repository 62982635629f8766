#pragma once
// Where and how one obstacle plane pops up. It is a phase kind too, so a design may
// list one, but then it only takes its Duration.
#include "engine/Math.h"
#include "game/BasicPhase.h"
#include "game/FreeFallingPhase.h"

namespace freefall {

class FreeFallObstacle : public BasicPhase {
public:
    using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;

    EObstacleType Type() const { return _type; }
    void SetType(EObstacleType type) { _type = type; }
    const engine::Vector3& Position() const { return _position; }
    void SetPosition(const engine::Vector3& position) { _position = position; }
    // Degrees.
    const engine::Vector3& Euler() const { return _euler; }
    void SetEuler(const engine::Vector3& degrees) { _euler = degrees; }

private:
    EObstacleType _type = EObstacleType::Jet;
    engine::Vector3 _position{0.0f};
    engine::Vector3 _euler{0.0f};
};

}  // namespace freefall
