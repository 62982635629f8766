#pragma once
// Lifts the demo's sphere back to where it started every few seconds, so a long
// windowed run keeps showing something falling.
#include "engine/Component.h"
#include "engine/Math.h"

namespace freefall {

class DemoDropper : public engine::Component {
public:
    float period = 4.0f;  // game seconds between drops

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector3 m_start{0.0f};
    float m_elapsed = 0.0f;
};

}  // namespace freefall
