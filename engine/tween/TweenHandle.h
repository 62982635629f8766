#pragma once
// A caller's grip on one running tween or delayed call. Copies name the same tween;
// once it ends (completed, killed, or its owner gone) every handle to it reads
// inactive and the calls below do nothing, even after its pool slot is reused.
// A handle must not outlive the world that made it.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class AnimationCurve;
class TweenSystem;

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused

    // Ends the tween where it stands; no completion callback.
    void Kill();
    // Jumps to the end value (the end of the current loop when it loops endlessly),
    // then ends it and calls its completion callback.
    void Complete();
    void Pause();
    void Play();

    // Settings, chained: Tweens::Float(...).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo).
    TweenHandle& SetEase(Ease ease);
    // Shapes the progress with `curve` evaluated over 0..1 instead of an ease.
    TweenHandle& SetEase(const AnimationCurve& curve);
    // `count` loops in all (1 plays once, -1 loops endlessly).
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real time runs at time scale 0 too; game time follows the time scale.
    TweenHandle& SetRealTime(bool realTime);
    TweenHandle& OnComplete(std::function<void()> callback);

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
        : m_system(system), m_index(index), m_generation(generation) {}

    TweenSystem* m_system = nullptr;
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

}  // namespace engine
