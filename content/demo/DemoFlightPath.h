#pragma once
// Flies its object along a looping figure (a Lissajous curve) around where it
// started: the characters demo's drone, which the aiming diver tracks.
#include "engine/Component.h"
#include "engine/Math.h"

namespace freefall {

class DemoFlightPath : public engine::Component {
public:
    engine::Vector3 extent{0.5f, 0.7f, 0.4f};  // half-size of the figure on each axis
    float secondsPerLoop = 6.0f;
    float phase = 0.0f;  // 0..1 of a loop at the start

    // Where the figure puts the object `seconds` after the start, relative to its centre.
    engine::Vector3 OffsetAt(float seconds) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector3 m_centre{0.0f};
    float m_elapsed = 0.0f;
};

}  // namespace freefall
