/*
 * Runs a limp ragdoll in cycles. At the start it saves each bone's local pose and the hips' world
 * position and makes the first drop; further drops follow as the period runs out. A drop restores
 * the saved pose and kicks the bodies, while the physics step pulls the rig's first body, taken as
 * the hips, towards home and twists the chest. Without a RagdollRig on the same object it moves
 * nothing.
 */
#include "content/demo/DemoRagdollTumbler.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"

namespace freefall {

using namespace engine;

void DemoRagdollTumbler::OnStart() {
    m_random = Random(seed);
    m_skeleton = HumanoidSkeleton::Find(Owner());
    // The pose must be saved before the first Drop, which writes it back. Bones the skeleton lacks
    // are skipped in both places.
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        if (SceneObject* bone = m_skeleton.Bone(info.bone)) {
            m_rest[static_cast<size_t>(info.bone)] = {bone->GetTransform().LocalPosition(),
                                                      bone->GetTransform().LocalRotation()};
        }
    }
    if (SceneObject* hips = m_skeleton.Bone(HumanoidBone::Hips)) m_home = hips->GetTransform().Position();
    Drop();
}

void DemoRagdollTumbler::OnUpdate() {
    m_sinceDrop += static_cast<float>(GetWorld().GetTime().DeltaTime());
    if (m_sinceDrop >= period) Drop();
}

void DemoRagdollTumbler::Drop() {
    auto* rig = GetComponent<RagdollRig>();
    // The timer is not reset on this path, so once the period is over a missing rig is looked for
    // again on each update.
    if (rig == nullptr) return;
    m_sinceDrop = 0.0f;
    // Back to the rest pose while the bodies follow the bones, then limp again.
    rig->SetKinematic(true);
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        if (SceneObject* bone = m_skeleton.Bone(info.bone)) {
            const RestPose& rest = m_rest[static_cast<size_t>(info.bone)];
            bone->GetTransform().SetLocalPosition(rest.position);
            bone->GetTransform().SetLocalRotation(rest.rotation);
        }
    }
    // Clearing the velocities before release keeps the last tumble's spin out of the new one.
    rig->ZeroVelocities();
    rig->SetKinematic(false);
    rig->SetUseGravity(false);
    // A push from a random side below the chest sets it turning over.
    const Vector3 from = m_home + Vector3{m_random.Range(-1.0f, 1.0f), m_random.Range(-1.0f, -0.3f),
                                          m_random.Range(-1.0f, 1.0f)};
    rig->AddExplosionForce(kick, from, 3.0f, 0.0f, ForceMode::Impulse);
}

void DemoRagdollTumbler::OnPhysicsStep() {
    auto* rig = GetComponent<RagdollRig>();
    if (rig == nullptr || rig->bodies.empty() || !rig->bodies.front()) return;
    Rigidbody& hips = *rig->bodies.front();
    // Forces do not move a kinematic body, so the gust clock waits too.
    if (hips.IsKinematic()) return;
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    m_gustTime += dt;
    const Vector3 offset = hips.GetTransform().Position() - m_home;
    // A damped spring: at the default 300, hips 0.1 m from home are pulled back with 30 N, and
    // each metre per second of speed is resisted with 90 N.
    hips.AddForce(-offset * spring - hips.Velocity() * (spring * 0.3f));
    // A slowly turning gust axis, so the spin keeps changing.
    const Vector3 axis{std::sin(m_gustTime * 0.7f), std::cos(m_gustTime * 0.45f),
                       std::sin(m_gustTime * 0.3f + 1.0f)};
    SceneObject* chest = m_skeleton.Bone(HumanoidBone::Chest);
    if (auto* body = chest != nullptr ? chest->GetComponent<Rigidbody>() : nullptr)
        body->AddTorque(axis * gust);
}

}  // namespace freefall
