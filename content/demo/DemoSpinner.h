#pragma once
// Turns its object steadily about world +y.
#include "engine/Component.h"

namespace freefall {

class DemoSpinner : public engine::Component {
public:
    float degreesPerSecond = 30.0f;

protected:
    void OnUpdate() override;
};

}  // namespace freefall
