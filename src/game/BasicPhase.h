#pragma once
// One entry of a level design. A plain BasicPhase is a pause that only takes its time;
// the derived kinds carry what their phase plays. Phase records are shared assets:
// whoever references one sees the same record, element cursors included.

namespace freefall {

class BasicPhase {
public:
    // Base of the elements the phase kinds walk through.
    struct PhaseElement {
        float Delay = 0.5f;  // wait after this element before the next one is used
    };

    BasicPhase() = default;
    BasicPhase(const BasicPhase&) = default;
    BasicPhase& operator=(const BasicPhase&) = default;
    virtual ~BasicPhase() = default;

    // How long the phase lasts in the level run, and its share of the level's full duration.
    float Duration = 15.0f;
};

}  // namespace freefall
