#pragma once
// Runs the world's tweens and delayed calls in the animation pass, before the
// animator reads its parameters. Tweens live in pooled slots: a running frame
// allocates nothing, and a new tween takes a free slot before the pool grows.
//
// Every tween belongs to an owner object and ends silently with it: once the owner
// is destroyed (or its destruction is requested) the tween is killed without calling
// anything. A tween made during the pass (from a callback) starts on the next frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class AnimationCurve;
class Object;
class WidgetGroup;
class World;

class TweenSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Tweens;

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    // Calls `callback` once `seconds` have passed, on the real clock unless told otherwise.
    TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                            bool realTime = true);
    // Hands `setter` the value going from `from` to `to` over `duration` game seconds.
    TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter);
    // Writes the value into `target`, a field that lives as long as `owner`.
    TweenHandle Float(Object& owner, float* target, float from, float to, float duration);
    // Takes the group's alpha from its current value to `alpha` over `duration` game seconds.
    TweenHandle Fade(WidgetGroup& group, float alpha, float duration);

    // Kills every tween of `owner` (no completion callbacks); returns how many.
    int KillAll(const Object& owner);

    size_t ActiveCount() const { return m_activeCount; }
    // The most tweens running at once so far.
    size_t HighWater() const { return m_highWater; }
    // Slots held by the pool, running or free.
    size_t Capacity() const { return m_slots.size(); }

    void OnAnimate(World& world) override;

private:
    friend class TweenHandle;
    struct Slot;

    Slot* Find(const TweenHandle& handle) const;
    TweenHandle Take(Object& owner, float duration);
    TweenHandle StartFloat(Object& owner, float from, float to, float duration);
    void Release(Slot& slot);
    void FlushReleased();
    // Runs a caller's callback; slots released meanwhile are reused only afterwards.
    template <class F>
    void Call(F&& call);
    void Advance(Slot& slot, double seconds);
    static bool IsPaused(const Slot& slot);
    static void SetPaused(Slot& slot, bool paused);
    static void SetEase(Slot& slot, Ease ease);
    static void SetEase(Slot& slot, const AnimationCurve& curve);
    static void SetLoops(Slot& slot, int count, LoopType type);
    static void SetRealTime(Slot& slot, bool realTime);
    static void SetOnComplete(Slot& slot, std::function<void()> callback);
    // False when the slot's tween ended during the write (its setter killed it).
    bool Write(Slot& slot, float value);
    float ValueAt(const Slot& slot, int loop, float progress) const;
    void Finish(Slot& slot);
    void CompleteNow(Slot& slot);
    bool OwnerGone(const Slot& slot) const;

    // Slots are boxed so that a callback that makes new tweens never moves the one running.
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_released;  // ended, waiting for no callback to be running
    size_t m_activeCount = 0;
    size_t m_highWater = 0;
    uint64_t m_statsSource = 0;  // this system's line in the pool report
    uint64_t m_pass = 0;
    int m_calling = 0;
    bool m_inPass = false;
};

}  // namespace engine
