#pragma once
// The game camera's rig. It holds the named views the level run moves between
// ("Shoot", "Fall", "Dead") and the authored transitions among them. Between
// transitions the rig follows the current view's anchor at every physics step; a
// transition reports its blind moment (the camera looks away, so the world can be
// changed behind its back) and its end.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/CameraShaker.h"
#include "camera/CameraTransition.h"
#include "camera/CameraView.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/render/Camera.h"
#include "foundation/SceneSingleton.h"

namespace engine {
class Transform;
}

namespace freefall {

class CameraOperator : public SceneSingleton<CameraOperator> {
public:
    using View = CameraView;
    using Transition = CameraTransition;
    using Callback = std::function<void()>;

    // Authored.
    engine::Ref<engine::Camera> _camera;  // a child of the rig
    std::vector<View> _views;
    std::vector<Transition> _transitions;
    int _startViewIndex = 1;
    engine::Ref<CameraShaker> _cameraShaker;

    // Moves to the named view along the transition from the current one. Each callback
    // that is given runs exactly once per transition that is not cut short by another;
    // asking for the current view runs both at once.
    void TransitionTo(const std::string& viewName, Callback onBlind = {}, Callback onEnd = {});
    // Makes `view` current at once; the rig jumps to it at the next physics step.
    // A running transition ends there, without its callbacks.
    void ApplyView(const View& view);

    const View* GetView(std::string_view name) const;
    // The transition from the current view to `to`, if one is authored.
    const Transition* GetTransition(const View& to) const;

    bool IsTransitioning() const { return _isTransitioning; }
    // The view current now, if any.
    const View* CurrentView() const { return _hasCurrentView ? &_currentView : nullptr; }
    CameraShaker* Shaker() const { return _cameraShaker.Get(); }
    engine::Transform* CamTransform() const;
    engine::Transform& CamRig() const;

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    engine::Task TransitionTask(Transition transition, Callback onBlind, Callback onEnd, uint64_t run);
    // Sets the rig and camera; `cameraRotation` only when there is a camera.
    void Place(const engine::Vector3& rigPosition, const engine::Quaternion& cameraRotation);
    double Now() const;

    View _currentView;
    bool _hasCurrentView = false;
    bool _isTransitioning = false;
    engine::TaskHandle _transitionTask;
    // Advanced by every new transition and by ApplyView: a transition whose run number is
    // no longer current was superseded (possibly from inside one of its own callbacks).
    uint64_t _transitionRun = 0;
};

}  // namespace freefall
