#pragma once
// Carries a cloud upwards past the falling camera and brings it back in below once it
// has gone out of sight above, so the sky keeps streaming by.
#include "engine/Component.h"

namespace freefall {

class DemoCloudDrift : public engine::Component {
public:
    float speed = 6.0f;     // metres per second upwards
    float bottom = -30.0f;  // world height it re-enters at
    float top = 30.0f;      // world height it leaves at

protected:
    void OnUpdate() override;
};

}  // namespace freefall
