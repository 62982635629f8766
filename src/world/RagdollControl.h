#pragma once
// The ragdoll of a character: its bone bodies stay kinematic (following the animation)
// while the character lives, fall loose at death with an explosive push from the hit,
// may shrink and sink away a few seconds later, and go back to their rest pose when the
// character is deactivated for reuse. The first body is the root bone.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace freefall {

class RagdollObject;

class RagdollControl : public engine::Component {
public:
    static constexpr float FORCE_MULTIPLIER = 80.0f;
    static constexpr float FORCE_RADIUS = 5.0f;
    static constexpr float DISAPPEAR_DELAY = 3.0f;
    static constexpr float DISAPPEAR_DURATION = 5.0f;
    static constexpr float DISAPPEAR_SHIFT_DOWN = 2.0f;
    // How long a detached piece lives after the death.
    static constexpr float RAGDOLL_OBJECT_LIFETIME = 8.0f;

    // The rest pose of one bone, as it was when the ragdoll was gathered.
    struct TransformInfo {
        engine::Ref<engine::SceneObject> _bone;
        engine::Vector3 _localPosition{0.0f};
        engine::Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Kept too: a disappearance shrinks the root bone to nothing.
        engine::Vector3 _localScale{1.0f};

        void Save();
        void Reset() const;
    };

    RagdollControl() = default;
    // Copies authored fields only: the copy gathers its own bodies and rest pose.
    RagdollControl(const RagdollControl& other);

    bool _useGravity = true;
    // The bones' bodies, root first. Left empty, the RagdollRig on the character supplies them.
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    // Ranges of the per-body factor of the death push and of the per-body lowering of its centre.
    engine::Vector2 _randomForce{0.0f, 1.0f};
    engine::Vector2 _randomJumpForce{0.0f, 1.0f};
    bool _autoDisappear = false;
    engine::AnimationCurve _disappearScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _disappearShiftCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<engine::Ref<RagdollObject>> _ragdollObjects;

    engine::Event<> OnEndDisappear;

    // Lets the bodies go limp and solid, sets the pieces off and, if asked, starts the disappearance.
    void ActivateRagdoll();
    // The death push: an explosion of `force` on every body, its centre sinking a random
    // step below `atPoint` from one body to the next.
    void AddForce(float force, engine::Vector3 atPoint);
    // Shrinks and sinks the body after `delay` seconds, once per life.
    void Disappear(float delay);

    bool Disappears() const { return _disappears; }
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }
    const std::vector<TransformInfo>& TransformInfos() const { return _transformInfos; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Gathers colliders and the rest pose and freezes the bodies, once.
    void Prepare();
    void MakeKinematic();
    engine::Task Disappearing(float delay);

    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::vector<TransformInfo> _transformInfos;
    bool _prepared = false;
    bool _disappears = false;
    engine::TaskHandle _disappearTask;
};

}  // namespace freefall
