#pragma once
// The finger of a tutorial, showing the gesture to make: it sweeps about its resting
// place on real time (the game's time is frozen while a tutorial shows). A flat sweep
// is the steering drag; with a vertical share it traces a figure of eight, the aiming.
#include "engine/Component.h"
#include "engine/Math.h"

namespace freefall {

class TutorialHint : public engine::Component {
public:
    engine::Vector2 _centre{0.0f};     // anchored position at rest
    engine::Vector2 _amplitude{0.0f};  // reach either side, in interface units
    float _period = 1.6f;              // real seconds per sweep

protected:
    void OnUpdate() override;
};

}  // namespace freefall
