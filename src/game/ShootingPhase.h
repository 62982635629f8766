#pragma once
// The older shoot-phase record, read by the older enemy spawner: each element rolls its
// own delay. Not a phase kind, so it cannot stand in a level design.
#include <vector>

#include "engine/Math.h"
#include "world/EnemyType.h"

namespace freefall {

class ShootingPhase {
public:
    struct ShootPhaseElement {
        EEnemyType EnemyType = EEnemyType::TypeA;
        engine::Vector2 DelayBounds{0.0f, 1.0f};  // min, max seconds

        // Uniform within DelayBounds, both ends included, from the shared generator.
        float RollDelay() const;
    };

    bool IsOver() const { return _elements.empty() || _index >= static_cast<int>(_elements.size()); }
    // Element 0 first, then 1, 2, …; past the last: element 0 again when looping, else
    // null (and the record stays over). Null (logged) when there are no elements.
    const ShootPhaseElement* NextElement();

    const std::vector<ShootPhaseElement>& Elements() const { return _elements; }
    void SetElements(std::vector<ShootPhaseElement> elements) { _elements = std::move(elements); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    int Index() const { return _index; }

private:
    std::vector<ShootPhaseElement> _elements;
    bool _loop = false;
    int _index = -1;
};

}  // namespace freefall
