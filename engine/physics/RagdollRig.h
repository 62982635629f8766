#pragma once
// The ragdoll of a character, on its root: every body the builder gave its bones in
// table order (the humanoid's hips first), with the collider and joint of each in the
// same order (a body joined to nothing has an empty entry). Copies of a character
// template get their own rig, pointing at their own bones.
//
// While the bodies are kinematic they follow the animated bones; once dynamic the
// physics poses the bones.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class RagdollRig : public Component {
public:
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Joint>> joints;

    // Every body at once: kinematic (animated) or dynamic (limp).
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    // Stops every body, as when the character goes back to its pool.
    void ZeroVelocities();
    // A push of `force` away from `center`, fading to nothing at `radius`, on every body.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    float TotalMass() const;
};

}  // namespace engine
