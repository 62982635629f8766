#pragma once
// The older fall-phase record: elements that place an obstacle where authored or at a
// random spot. Not a phase kind, so it cannot stand in a level design.
#include <vector>

#include "engine/Math.h"

namespace freefall {

class FreeFallPhase {
public:
    struct FreeFallPhaseElement {
        bool IsRandom = false;
        engine::Vector2 _randomMinBounds{0.0f};  // x and z of the horizontal plane
        engine::Vector2 _randomMaxBounds{0.0f};
        engine::Vector3 _randomAngleMinBounds{0.0f};  // degrees
        engine::Vector3 _randomAngleMaxBounds{0.0f};
        engine::Vector3 Position{0.0f};
        engine::Vector3 Euler{0.0f};
        engine::Vector2 DelayBounds{0.0f, 1.0f};

        // The rolls use the shared generator and include both bounds.
        // A spot on the horizontal plane, height 0.
        engine::Vector3 RollPosition() const;
        engine::Vector3 RollEuler() const;
        float RollDelay() const;
    };

    bool IsOver() const { return _elements.empty() || _index >= static_cast<int>(_elements.size()); }
    // As ShootingPhase::NextElement.
    const FreeFallPhaseElement* NextElement();

    const std::vector<FreeFallPhaseElement>& Elements() const { return _elements; }
    void SetElements(std::vector<FreeFallPhaseElement> elements) { _elements = std::move(elements); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    int Index() const { return _index; }

private:
    std::vector<FreeFallPhaseElement> _elements;
    bool _loop = false;
    int _index = -1;
};

}  // namespace freefall
