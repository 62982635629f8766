/*
 * Remembers the start position, then counts game time and puts the object back there after each
 * period.
 */
#include "content/demo/DemoDropper.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

namespace freefall {

void DemoDropper::OnStart() {
    m_start = GetTransform().Position();
}

void DemoDropper::OnUpdate() {
    m_elapsed += static_cast<float>(GetWorld().GetTime().DeltaTime());
    if (m_elapsed < period) return;
    m_elapsed = 0.0f;
    // Without this the fall speed would carry over into the next drop; an object with no Rigidbody
    // is just moved.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vec3::Zero);
        body->SetAngularVelocity(engine::Vec3::Zero);
    }
    GetTransform().SetPosition(m_start);
}

}  // namespace freefall
