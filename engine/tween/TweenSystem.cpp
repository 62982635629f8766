/*
 * Advances pooled tweens and delayed calls once per animation pass and ends them when they run
 * out, are killed or lose their owner. A start call checks its input, takes a slot and returns a
 * handle holding the slot's index and generation; Find maps it back only while both still match.
 * OnAnimate sends each running slot through Advance, which computes a value with ValueAt, delivers
 * it with Write and closes with Finish. Ending has two steps: Release makes the handles stale at
 * once, while FlushReleased drops the callables and frees the slot after the pass and its
 * callbacks are over.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PoolStats.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/WidgetGroup.h"

namespace engine {

namespace {
// Frame times summed in doubles land a hair short of round durations; a tween due
// at the end of a frame ends in that frame, as the scheduler's timed waits do.
constexpr double TWEEN_CLOCK_TOLERANCE = 1e-7;

enum class TweenKind : uint8_t { Call, Float };
enum class TweenTarget : uint8_t { None, Setter, Field, GroupAlpha };
}  // namespace

// Slots are recycled, not rebuilt: a field added here needs a reset in Take, Release or
// FlushReleased, or the next tween in the slot inherits the old value.
struct TweenSystem::Slot {
    uint32_t index = 0;
    uint32_t generation = 1;  // a default handle (generation 0) never matches
    bool inUse = false;
    bool paused = false;
    bool realTime = false;
    bool useCurve = false;
    TweenKind kind = TweenKind::Call;
    TweenTarget target = TweenTarget::None;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    int loop = 0;   // the loop being played, from 0
    // The pass that was running when the tween was made, or 0 outside a pass. OnAnimate raises
    // m_pass before visiting slots, so 0 does not match a running pass.
    uint64_t bornInPass = 0;
    double elapsed = 0.0;  // seconds into the current loop (or towards the call)
    float duration = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    Ref<Object> owner;
    Ref<WidgetGroup> group;
    // Not owned; written only after OwnerGone has been checked in the same step, by OnAnimate or
    // CompleteNow.
    float* field = nullptr;
    std::function<void(float)> setter;
    std::function<void()> action;
    std::function<void()> onComplete;
    AnimationCurve curve;
};

namespace {
std::string_view OwnerName(const Ref<Object>& owner) {
    return owner ? std::string_view(owner->Name()) : std::string_view("a destroyed object");
}
}  // namespace

TweenSystem::TweenSystem() {
    m_statsSource = PoolStats::Add([this](std::vector<PoolStats::Mark>& marks) {
        marks.push_back({"tweens", m_highWater, m_slots.size()});
    });
}

TweenSystem::~TweenSystem() {
    // The registered source captures this system, so it has to be withdrawn before the members it
    // reads are gone.
    PoolStats::Remove(m_statsSource);
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* existing = world.GetSystem<TweenSystem>()) return *existing;
    return world.AddSystem<TweenSystem>();
}

TweenHandle TweenSystem::DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                                     bool realTime) {
    if (!callback) {
        Log::Error("Tweens: a delayed call on '{0}' has nothing to call; nothing started", owner.Name());
        return {};
    }
    if (!std::isfinite(seconds)) {
        Log::Error("Tweens: a delayed call on '{0}' asked for a delay of {1} seconds; nothing started",
                   owner.Name(), seconds);
        return {};
    }
    // A delay already over (a computed one, say) fires on the next pass.
    TweenHandle handle = Take(owner, seconds < 0.0f ? 0.0f : seconds);
    Slot& slot = *m_slots[handle.m_index];
    slot.kind = TweenKind::Call;
    slot.realTime = realTime;
    slot.action = std::move(callback);
    return handle;
}

// Common start of both Float overloads and Fade. The slot is returned with no target, so the
// caller must set one; when the input is refused, Find yields null for the empty handle and the
// caller passes that handle on. No value is written until a pass visits the slot.
TweenHandle TweenSystem::StartFloat(Object& owner, float from, float to, float duration) {
    // NaN compares false with everything, so the sign test alone would let it through. A duration
    // of 0 is allowed and jumps to the end value on its first pass.
    if (!std::isfinite(duration) || duration < 0.0f || !std::isfinite(from) || !std::isfinite(to)) {
        Log::Error(
            "Tweens: a float tween on '{0}' from {1} to {2} over {3} seconds cannot run; nothing started",
            owner.Name(), from, to, duration);
        return {};
    }
    TweenHandle handle = Take(owner, duration);
    Slot& slot = *m_slots[handle.m_index];
    slot.kind = TweenKind::Float;
    slot.from = from;
    slot.to = to;
    return handle;
}

TweenHandle TweenSystem::Float(Object& owner, float from, float to, float duration,
                               std::function<void(float)> setter) {
    if (!setter) {
        Log::Error("Tweens: a float tween on '{0}' has no setter; nothing started", owner.Name());
        return {};
    }
    TweenHandle handle = StartFloat(owner, from, to, duration);
    if (Slot* slot = Find(handle)) {
        slot->target = TweenTarget::Setter;
        slot->setter = std::move(setter);
    }
    return handle;
}

TweenHandle TweenSystem::Float(Object& owner, float* target, float from, float to, float duration) {
    if (target == nullptr) {
        Log::Error("Tweens: a float tween on '{0}' has no field to write; nothing started", owner.Name());
        return {};
    }
    TweenHandle handle = StartFloat(owner, from, to, duration);
    if (Slot* slot = Find(handle)) {
        slot->target = TweenTarget::Field;
        slot->field = target;
    }
    return handle;
}

TweenHandle TweenSystem::Fade(WidgetGroup& group, float alpha, float duration) {
    // The starting alpha is read now, not on the first pass. The group is also the owner, so the
    // fade ends with it.
    TweenHandle handle = StartFloat(group, group.Alpha(), Clamp01(alpha), duration);
    if (Slot* slot = Find(handle)) {
        slot->target = TweenTarget::GroupAlpha;
        slot->group = Ref<WidgetGroup>(group);
    }
    return handle;
}

int TweenSystem::KillAll(const Object& owner) {
    int killed = 0;
    for (auto& boxed : m_slots) {
        if (boxed->inUse && boxed->owner.GetObject() == &owner) {
            Release(*boxed);
            ++killed;
        }
    }
    return killed;
}

// The generation tells successive users of a slot apart: a handle made at generation 1 stops
// matching when Release raises it to 2, even after a new tween moves in.
TweenSystem::Slot* TweenSystem::Find(const TweenHandle& handle) const {
    if (handle.m_system != this || handle.m_index >= m_slots.size()) return nullptr;
    Slot* slot = m_slots[handle.m_index].get();
    return slot->inUse && slot->generation == handle.m_generation ? slot : nullptr;
}

// Reuses the most recently freed slot, or adds one. The callables need no reset because
// FlushReleased clears them before listing a slot as free, and the generation stays as Release
// left it.
TweenHandle TweenSystem::Take(Object& owner, float duration) {
    uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(std::make_unique<Slot>());
        m_slots.back()->index = index;
        // Both lists hold at most every slot, so releasing never grows them mid-frame.
        m_free.reserve(m_slots.capacity());
        m_released.reserve(m_slots.capacity());
    }
    Slot& slot = *m_slots[index];
    slot.inUse = true;
    slot.paused = false;
    slot.realTime = false;
    slot.useCurve = false;
    slot.kind = TweenKind::Call;
    slot.target = TweenTarget::None;
    slot.ease = Ease::Linear;
    slot.loopType = LoopType::Restart;
    slot.loops = 1;
    slot.loop = 0;
    // Without this mark, a tween made by a callback would advance in the same pass or not
    // depending on whether its slot lies ahead of the loop.
    slot.bornInPass = m_inPass ? m_pass : 0;
    slot.elapsed = 0.0;
    slot.duration = duration;
    slot.from = slot.to = 0.0f;
    slot.owner = Ref<Object>(owner);
    slot.field = nullptr;
    slot.curve.ClearKeys();
    ++m_activeCount;
    m_highWater = std::max(m_highWater, m_activeCount);
    return TweenHandle(this, index, slot.generation);
}

// Ends the tween without calling anything. The slot must be in use: a second call would lower the
// active count twice and list the index as free twice.
void TweenSystem::Release(Slot& slot) {
    slot.inUse = false;
    ++slot.generation;
    --m_activeCount;
    slot.owner.Reset();
    slot.group.Reset();
    slot.field = nullptr;
    // The slot's callables may be running right now (a setter that kills its own
    // tween); they are let go, and the slot reused, only once no callback runs.
    m_released.push_back(slot.index);
    if (!m_inPass && m_calling == 0) FlushReleased();
}

void TweenSystem::FlushReleased() {
    for (uint32_t index : m_released) {
        Slot& slot = *m_slots[index];
        slot.setter = nullptr;
        slot.action = nullptr;
        slot.onComplete = nullptr;
        m_free.push_back(index);
    }
    m_released.clear();
}

// The counter is a depth, since a callback may complete another tween whose own callback then runs
// inside it. The inner return goes from 2 to 1 and holds the flush back; the outer one reaches 0
// and flushes, unless a pass is running, which flushes at its end.
template <class F>
void TweenSystem::Call(F&& call) {
    ++m_calling;
    call();
    if (--m_calling == 0 && !m_inPass) FlushReleased();
}

bool TweenSystem::IsPaused(const Slot& slot) {
    return slot.paused;
}

void TweenSystem::SetPaused(Slot& slot, bool paused) {
    slot.paused = paused;
}

void TweenSystem::SetEase(Slot& slot, Ease ease) {
    slot.ease = ease;
    slot.useCurve = false;
}

void TweenSystem::SetEase(Slot& slot, const AnimationCurve& curve) {
    // Refusing an empty curve keeps the earlier easing and ensures that ValueAt evaluates only
    // curves that had a key when set.
    if (curve.Length() == 0) {
        Log::Warning("Tweens: an easing curve without keys on '{0}' is ignored", OwnerName(slot.owner));
        return;
    }
    slot.curve = curve;
    slot.useCurve = true;
}

void TweenSystem::SetLoops(Slot& slot, int count, LoopType type) {
    if (slot.kind != TweenKind::Float) {
        Log::Warning("Tweens: a delayed call on '{0}' does not loop", OwnerName(slot.owner));
        return;
    }
    if (count < 0 && slot.duration <= 0.0f) {
        Log::Error("Tweens: a tween of no duration on '{0}' cannot loop endlessly; it plays once",
                   OwnerName(slot.owner));
        return;
    }
    // Afterwards the count is either -1 or at least 1, which Advance and CompleteNow rely on when
    // they take loops - 1 as the last loop.
    slot.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    slot.loopType = type;
}

void TweenSystem::SetRealTime(Slot& slot, bool realTime) {
    slot.realTime = realTime;
}

void TweenSystem::SetOnComplete(Slot& slot, std::function<void()> callback) {
    slot.onComplete = std::move(callback);
}

// A pending destruction already counts, so no callback runs for an owner that is on its way out.
bool TweenSystem::OwnerGone(const Slot& slot) const {
    const Object* owner = slot.owner.GetObject();
    return owner == nullptr || owner->IsDestroyRequested();
}

void TweenSystem::OnAnimate(World& world) {
    if (m_activeCount == 0) return;
    const Time& time = world.GetTime();
    const double gameSeconds = time.DeltaTime();
    const double realSeconds = time.RealDeltaTime();
    ++m_pass;
    m_inPass = true;
    // Indexing, not iterators: callbacks may add slots, which wait for the next pass.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = *m_slots[i];
        if (!slot.inUse || slot.bornInPass == m_pass) continue;
        // Tested before the pause, so that a paused tween also gives its slot back when its owner
        // goes. An earlier callback in this pass may have caused that.
        if (OwnerGone(slot)) {
            Release(slot);
            continue;
        }
        if (slot.paused) continue;
        Advance(slot, slot.realTime ? realSeconds : gameSeconds);
    }
    m_inPass = false;
    FlushReleased();
}

void TweenSystem::Advance(Slot& slot, double seconds) {
    slot.elapsed += seconds;
    if (slot.kind == TweenKind::Call) {
        if (slot.elapsed + TWEEN_CLOCK_TOLERANCE >= slot.duration) Finish(slot);
        return;
    }
    if (slot.duration <= 0.0f) {
        // No time to spread over: straight to the end of the last loop.
        if (slot.loops > 0) slot.loop = slot.loops - 1;
        if (Write(slot, ValueAt(slot, slot.loop, 1.0f))) Finish(slot);
        return;
    }
    // A long step may cross several loops. With duration 0.5, 3 loops and 0.4 elapsed in loop 0, a
    // step of 0.7 gives 1.1, then 0.6 in loop 1, then 0.1 in loop 2, and only progress 0.2 is
    // written; the loop ends passed on the way are not.
    while (slot.elapsed + TWEEN_CLOCK_TOLERANCE >= slot.duration) {
        if (slot.loops >= 0 && slot.loop + 1 >= slot.loops) {
            if (Write(slot, ValueAt(slot, slot.loop, 1.0f))) Finish(slot);
            return;
        }
        // The remainder carries over, so loops do not drift. When the tolerance ended the loop
        // early, it is a hair below zero and so is the progress.
        slot.elapsed -= slot.duration;
        ++slot.loop;
    }
    // Nothing touches the slot after this, so it does not matter here whether the setter ended the
    // tween.
    Write(slot, ValueAt(slot, slot.loop, static_cast<float>(slot.elapsed / slot.duration)));
}

// Yoyo flips the progress before easing, so the way back retraces the same curve. From 0 to 10
// with an easing that leaves progress unchanged, Yoyo at loop 1 and progress 0.25 gives 7.5, and
// Incremental at loop 2 and progress 0.5 gives 25.
float TweenSystem::ValueAt(const Slot& slot, int loop, float progress) const {
    const bool backwards = slot.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float t = backwards ? 1.0f - progress : progress;
    const float eased = slot.useCurve ? slot.curve.Evaluate(t) : EaseValue(slot.ease, t);
    const float change = slot.to - slot.from;
    if (slot.loopType == LoopType::Incremental)
        return slot.from + change * (static_cast<float>(loop) + eased);
    return slot.from + change * eased;
}

bool TweenSystem::Write(Slot& slot, float value) {
    switch (slot.target) {
        case TweenTarget::Setter: {
            // Lets the caller learn that the setter ended its own tween. Finishing it regardless
            // would release the slot twice and could run the completion callback of a killed
            // tween.
            const uint32_t generation = slot.generation;
            Call([&slot, value] { slot.setter(value); });
            return slot.inUse && slot.generation == generation;
        }
        case TweenTarget::Field:
            *slot.field = value;
            return true;
        case TweenTarget::GroupAlpha:
            if (WidgetGroup* group = slot.group.Get()) group->SetAlpha(value);
            return true;
        case TweenTarget::None:
            break;
    }
    return true;
}

void TweenSystem::Finish(Slot& slot) {
    // Taken out before the slot is let go, so the callbacks may start new tweens.
    std::function<void()> action = std::move(slot.action);
    std::function<void()> onComplete = std::move(slot.onComplete);
    // Handles already read inactive inside the callbacks. Outside a pass this may clear the slot's
    // callables at once, which is why both were moved to locals.
    Release(slot);
    if (action) Call(action);
    if (onComplete) Call(onComplete);
}

void TweenSystem::CompleteNow(Slot& slot) {
    if (OwnerGone(slot)) {
        Release(slot);
        return;
    }
    if (slot.kind == TweenKind::Float) {
        // A finite tween jumps to its last loop, not to the end of the current one: a Yoyo of 4
        // loops ends in loop 3, which runs backwards, so it finishes at eased progress 0.
        slot.loop = slot.loops < 0 ? slot.loop : slot.loops - 1;
        if (!Write(slot, ValueAt(slot, slot.loop, 1.0f))) return;
    }
    Finish(slot);
}

}  // namespace engine
