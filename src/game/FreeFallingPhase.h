#pragma once
// A fall phase: the obstacle planes that rise towards the player, one element per plane.
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "game/BasicPhase.h"

namespace freefall {

class FreeFallObstacle;

class FreeFallingPhase : public BasicPhase {
public:
    struct FreeFallingPhaseElement : PhaseElement {
        // Indexes the obstacle spawner's list of plane templates.
        enum class EObstacleType : int32_t { Jet = 0, Military = 1, Chopper = 2 };

        // Shared, as the obstacle records are assets of their own.
        std::shared_ptr<const FreeFallObstacle> _freeFallObstacle;

        // The obstacle's fields; zero and Jet when the element has no obstacle.
        engine::Vector3 Position() const;
        engine::Vector3 Euler() const;
        EObstacleType ObstacleType() const;
    };

    int nbrElements() const { return static_cast<int>(_elements.size()); }
    // The same cycle as ShootPhase::NextElement; null (logged) when there are none.
    const FreeFallingPhaseElement* NextElement();
    // Null when `index` is out of range: the spawner walks 0, 1, … until it gets none.
    const FreeFallingPhaseElement* GetElement(int index) const;

    const std::vector<FreeFallingPhaseElement>& Elements() const { return _elements; }
    void SetElements(std::vector<FreeFallingPhaseElement> elements) { _elements = std::move(elements); }
    int Index() const { return _index; }

private:
    std::vector<FreeFallingPhaseElement> _elements;
    int _index = -1;
};

}  // namespace freefall
