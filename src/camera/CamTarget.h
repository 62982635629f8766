#pragma once
// A look-at target that slides between where the camera should look during a shoot
// phase and during free fall.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace freefall {

class CamTarget : public engine::Component {
public:
    enum class EMode { Shoot = 0, Fall = 1 };

    static constexpr float TRANSITION_TIME = 0.5f;

    // Authored.
    engine::Vector3 _shootPosition{0.0f};
    engine::Vector3 _fallPosition{0.0f};
    engine::AnimationCurve _transitionCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    EMode Mode() const { return _mode; }
    // Slides to the mode's position, from wherever the target is now.
    void SetMode(EMode mode);

private:
    engine::Task Slide(engine::Vector3 target);

    EMode _mode = EMode::Shoot;
    engine::TaskHandle _slideTask;
};

}  // namespace freefall
