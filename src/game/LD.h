#pragma once
// A level design: the level's phases in play order. The level run walks them with
// GetPhase and dispatches each by its kind.
#include <memory>
#include <vector>

#include "game/BasicPhase.h"

namespace freefall {

class LD {
public:
    std::vector<std::shared_ptr<BasicPhase>> phases;

    int nbrPhases() const { return static_cast<int>(phases.size()); }
    // phases[index mod nbrPhases]: past the end starts again from the first phase, a
    // negative index counts back from the end. Null (logged) for a design without phases.
    BasicPhase* GetPhase(int index) const;
    // Sum of every phase's Duration. It is 0 for a design of zero-length phases (or none),
    // so whoever divides by it must treat 0 as "all done".
    float FullDuration() const;
};

}  // namespace freefall
