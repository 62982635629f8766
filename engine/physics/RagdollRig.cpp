/*
 * Each call is passed on to the bodies listed in the rig, skipping empty references.
 */
#include "engine/physics/RagdollRig.h"

#include "engine/physics/Rigidbody.h"

namespace engine {

void RagdollRig::SetKinematic(bool kinematic) {
    for (Ref<Rigidbody>& body : bodies) {
        if (body) body->SetKinematic(kinematic);
    }
}

void RagdollRig::SetUseGravity(bool useGravity) {
    for (Ref<Rigidbody>& body : bodies) {
        if (body) body->SetUseGravity(useGravity);
    }
}

// Clears spin as well as movement; the kinematic and gravity settings stay as they are.
void RagdollRig::ZeroVelocities() {
    for (Ref<Rigidbody>& body : bodies) {
        if (!body) continue;
        body->SetVelocity(Vec3::Zero);
        body->SetAngularVelocity(Vec3::Zero);
    }
}

// Each body is pushed by its own distance from `center`. Kinematic bodies ignore the push, so make
// the ragdoll dynamic first.
void RagdollRig::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                   ForceMode mode) {
    for (Ref<Rigidbody>& body : bodies) {
        if (body) body->AddExplosionForce(force, center, radius, upwardsModifier, mode);
    }
}

float RagdollRig::TotalMass() const {
    float total = 0.0f;
    for (const Ref<Rigidbody>& body : bodies) {
        if (body) total += body->Mass();
    }
    return total;
}

}  // namespace engine
