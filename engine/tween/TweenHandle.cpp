/*
 * Forwards each call on a tween to the system that owns it. A handle stores no slot pointer: every
 * call looks the slot up again through Find, and a handle without a system or with no slot found
 * does nothing. The setters return the handle itself in all cases, so a chain of calls continues
 * even after the tween is gone.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// The slot's layout is private to the system; the handle only reaches it through Find.
bool TweenHandle::IsActive() const {
    return m_system != nullptr && m_system->Find(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenSystem::Slot* slot = m_system != nullptr ? m_system->Find(*this) : nullptr;
    // A paused tween is still active, so this can be false while IsActive is true.
    return slot != nullptr && !m_system->IsPaused(*slot);
}

void TweenHandle::Kill() {
    if (m_system == nullptr) return;
    // Releases the slot directly, without going through CompleteNow as Complete does.
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->Release(*slot);
}

void TweenHandle::Complete() {
    if (m_system == nullptr) return;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->CompleteNow(*slot);
}

void TweenHandle::Pause() {
    if (m_system == nullptr) return;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetPaused(*slot, true);
}

void TweenHandle::Play() {
    if (m_system == nullptr) return;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetPaused(*slot, false);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (m_system == nullptr) return *this;
    // Choosing a preset and choosing a curve are separate calls on the system for the same slot.
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetEase(*slot, ease);
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (m_system == nullptr) return *this;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetEase(*slot, curve);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (m_system == nullptr) return *this;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetLoops(*slot, count, type);
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (m_system == nullptr) return *this;
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetRealTime(*slot, realTime);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (m_system == nullptr) return *this;
    // The callback is moved only if a slot was found; otherwise it is destroyed unused when this
    // returns.
    if (TweenSystem::Slot* slot = m_system->Find(*this)) m_system->SetOnComplete(*slot, std::move(callback));
    return *this;
}

}  // namespace engine
