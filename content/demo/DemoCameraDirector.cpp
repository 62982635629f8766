/*
 * Chains delayed calls, each of which hands the lead to the next camera and schedules its
 * successor.
 */
#include "content/demo/DemoCameraDirector.h"

#include "engine/World.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/Tweens.h"

namespace freefall {

void DemoCameraDirector::OnStart() {
    if (cameras.empty()) return;
    if (cameras.front()) cameras.front()->SetPriority(m_priority);
    engine::Tweens::DelayedCall(
        GetWorld(), *this, firstCut, [this] { Advance(); }, false);
}

void DemoCameraDirector::Advance() {
    m_current = (m_current + 1) % cameras.size();
    // The priority only grows, so the newest leader outranks the rest: two cameras take 10, 11, 12
    // in turn.
    if (cameras[m_current]) cameras[m_current]->SetPriority(++m_priority);
    engine::Tweens::DelayedCall(
        GetWorld(), *this, hold, [this] { Advance(); }, false);
}

}  // namespace freefall
