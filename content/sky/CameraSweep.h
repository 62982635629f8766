#pragma once
// Moves a cinematic camera from one place to another by a curve: from a camera view of
// the game's operator plus an offset, to a view plus an offset, turning from the first
// view's target to the second's. An empty view name means the view current when the
// sweep starts. At its end the camera stays put; with _handOverAtEnd the game camera
// takes over that very pose, so switching the cinematic camera off shows no cut.
#include <string>

#include "camera/CameraView.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace freefall {

class CameraOperator;

class CameraSweep : public engine::Component {
public:
    static constexpr const char* HANDOVER_VIEW = "Cinematic";

    // Authored.
    engine::Ref<CameraOperator> _operator;
    std::string _fromView;
    engine::Vector3 _fromOffset{0.0f};
    std::string _toView;
    engine::Vector3 _toOffset{0.0f};
    float _duration = 2.0f;
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool _handOverAtEnd = false;

    // Restarts the sweep from the views as they stand now.
    void Play();
    bool IsPlaying() const { return _sweeper.IsRunning(); }

private:
    engine::Task Sweeping(CameraView from, CameraView to);
    // Copies the named view, or the current one for an empty name; false when there is none.
    bool Resolve(const std::string& name, CameraView& out) const;
    // Places the camera `share` of the way, 0 at the start and 1 at the end.
    void Place(const CameraView& from, const CameraView& to, float share);
    void HandOver(const CameraView& to);

    engine::TaskHandle _sweeper;
};

}  // namespace freefall
