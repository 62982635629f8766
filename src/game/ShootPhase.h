#pragma once
// A shoot phase: the enemies a plane throws, one element per enemy, walked in order.
#include <string>
#include <vector>

#include "game/BasicPhase.h"
#include "world/EnemyType.h"

namespace freefall {

class ShootPhase : public BasicPhase {
public:
    struct ShootPhaseElement : PhaseElement {
        EEnemyType EnemyType = EEnemyType::TypeA;
        // Name of the enemy template to throw; content resolves it when the wave spawns.
        std::string EnemyTemplate;
    };

    int nbrElements() const { return static_cast<int>(_elements.size()); }
    // Advances the cursor and returns that element: 0, 1, …, n−1, 0, … from a fresh
    // record, carrying on where the last user stopped. Null (logged) when there are none.
    const ShootPhaseElement* NextElement();
    // Null (logged) when `index` is out of range.
    const ShootPhaseElement* GetElement(int index) const;

    const std::vector<ShootPhaseElement>& Elements() const { return _elements; }
    void SetElements(std::vector<ShootPhaseElement> elements) { _elements = std::move(elements); }
    int Index() const { return _index; }

private:
    std::vector<ShootPhaseElement> _elements;
    int _index = -1;
};

}  // namespace freefall
