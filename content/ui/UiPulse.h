#pragma once
// A gentle breathing of a widget's scale, on real time so it keeps moving while a
// tutorial has frozen the game: "tap to play" and its kin invite the touch.
#include "engine/Component.h"

namespace freefall {

class UiPulse : public engine::Component {
public:
    float _amplitude = 0.06f;  // share of the size gained at the peak
    float _period = 1.4f;      // real seconds per breath

protected:
    void OnUpdate() override;
};

}  // namespace freefall
