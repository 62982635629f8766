/*
 * Passes the controller's speed fraction on each physics step, straight to the animator and
 * through a curve to the feet's search radius; either receiver may be absent without stopping the
 * other.
 */
#include "player/IkRunAnimation.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace freefall {

void IkRunAnimation::OnCreate() {
    _reportedNoController = false;
    _animator = GetComponent<engine::Animator>();
    if (!_animator) {
        engine::Log::Warning("IkRunAnimation on '{0}': no Animator on the object; the gait is not animated",
                             Owner().Name());
    }
}

void IkRunAnimation::OnPhysicsStep() {
    if (!_controller) {
        if (!_reportedNoController) {
            engine::Log::Warning(
                "IkRunAnimation on '{0}': no walking controller is set; the gait stays still",
                Owner().Name());
            _reportedNoController = true;
        }
        return;
    }
    // Re-arms the warning, so a controller that is lost later is reported again, once.
    _reportedNoController = false;
    const float fraction = _controller->MoveSpeedFraction();
    if (_animator) _animator->SetFloat(MOVE, fraction);
    if (_ikFeetGrounded) _ikFeetGrounded->RadiusFactor = _feetGroundedCurve.Evaluate(fraction);
}

}  // namespace freefall
