/*
 * Plays an animator controller on one object: it moves each layer's state through time, fires clip
 * events, starts transitions, and writes the blended result to transforms, blend shapes and
 * material floats. Advance changes the per-layer playback and WritePose only shows it, so Advance
 * comes first in a frame. WritePose does nothing until Bind has run, while Advance works without a
 * binding. Bind hands out slot numbers for bones and floats, and the poses, masks and state
 * bindings are all indexed by them. Play and CrossFade set the playback directly, and transitions
 * go through CrossFade too.
 */
#include "engine/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A frame that passes more loops than this (a tiny clip at a huge speed) fires the
// events of the last ones only: nobody can see them apart.
constexpr double MAX_EVENT_PASSES = 256.0;

// Tells the active receivers among the owner's own components, in component order; children are
// not searched. The size is read again on each pass, so a receiver added by an earlier one is told
// as well.
void Dispatch(SceneObject& owner, const std::string& event) {
    // By index: a receiver may add components while it is told.
    const auto& components = owner.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(components[i].get());
        if (receiver == nullptr || !receiver->IsActiveAndEnabled()) continue;
        // Caught per receiver, so a failing one neither keeps the event from those after it nor
        // stops Advance halfway through its layers.
        try {
            receiver->OnAnimationEvent(event);
        } catch (const std::exception& error) {
            Log::Error("Animation event '{0}' on '{1}' failed: {2}", event, owner.Name(), error.what());
        } catch (...) {
            Log::Error("Animation event '{0}' on '{1}' failed", event, owner.Name());
        }
    }
}

}  // namespace

// Turns parameter names into indices and logs the ones that do not fit, once, here. The indices
// are not looked up again, so the animator's parameters must be declared before this runs. The
// animator is held by plain pointer and must outlive this object.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller, Animator& animator)
    : m_controller(std::move(controller)), m_animator(&animator) {
    const size_t layerCount = m_controller->LayerCount();
    m_layers.resize(layerCount);
    m_conditionParameters.resize(layerCount);
    m_speedParameters.resize(layerCount);
    for (size_t l = 0; l < layerCount; ++l) {
        const AnimatorLayer& layer = m_controller->Layer(l);
        LayerPlayback& playback = m_layers[l];
        // Layer 0 is the base the others are blended onto, so its authored weight is ignored.
        // Other weights are limited to 0..1: an authored 1.5 becomes 1.
        playback.weight = l == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        // A layer without states keeps state -1, which Advance skips. A default state out of range
        // falls back to the first one.
        if (!layer.states.empty()) {
            const int initial =
                layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size())
                    ? layer.defaultState
                    : 0;
            playback.current.state = initial;
        }
        for (const AnimatorState& state : layer.states) {
            int index = -1;
            if (!state.speedParameter.empty()) {
                index = animator.ParameterIndex(state.speedParameter);
                const bool numeric =
                    index >= 0 && (animator.ParameterTypeAt(index) == AnimatorParameterType::Float ||
                                   animator.ParameterTypeAt(index) == AnimatorParameterType::Integer);
                if (!numeric) {
                    Log::Warning(
                        "Animator on '{0}': state '{1}': speed parameter '{2}' is not a declared number; "
                        "the state plays at its own speed",
                        animator.Owner().Name(), state.name, state.speedParameter);
                    index = -1;
                }
            }
            // One entry per state, -1 included, because AdvancePlayback indexes this list by state
            // number.
            m_speedParameters[l].push_back(index);
        }
        // Conditions are read every frame: find their parameters once.
        auto& parameters = m_conditionParameters[l];
        parameters.resize(layer.transitions.size());
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            for (const AnimatorCondition& condition : layer.transitions[t].conditions) {
                int index = animator.ParameterIndex(condition.parameter);
                if (index < 0) {
                    Log::Warning(
                        "Animator on '{0}': layer '{1}': condition on unknown parameter '{2}' never holds",
                        animator.Owner().Name(), layer.name, condition.parameter);
                } else if (!ConditionFits(condition.mode, animator.ParameterTypeAt(index))) {
                    Log::Warning(
                        "Animator on '{0}': layer '{1}': '{2}' cannot test the {3} parameter '{4}'; it never "
                        "holds",
                        animator.Owner().Name(), layer.name, ToString(condition.mode),
                        ToString(animator.ParameterTypeAt(index)), condition.parameter);
                    index = -1;
                }
                // One entry per condition, -1 included, so that entry c belongs to condition c. A
                // -1 blocks the whole transition, since all its conditions must hold.
                parameters[t].push_back(index);
            }
        }
    }
}

// Null for -1 and for any index past the end. Play and CrossFade store the number they are given
// unchecked, so the other methods rely on this test before they index by state.
const AnimatorState* AnimatorRuntime::StateOf(size_t layer, int state) const {
    const AnimatorLayer& authored = m_controller->Layer(layer);
    if (state < 0 || state >= static_cast<int>(authored.states.size())) return nullptr;
    return &authored.states[static_cast<size_t>(state)];
}

double AnimatorRuntime::NormalizedAt(size_t layer, const Playback& playback, double time) const {
    const AnimatorState* state = StateOf(layer, playback.state);
    const double length = state != nullptr && state->clip != nullptr ? state->clip->Length() : 0.0;
    // Without a clip, or with an empty one, there is no length to divide by: the state counts as
    // finished as soon as any time has passed, so an exit time of up to 1 can still be reached.
    if (length <= 0.0) return time > 0.0 ? 1.0 : 0.0;
    return time / length;
}

// Not wrapped: 5 seconds into a 2-second clip gives 2.5. During a fade this is the state being
// left, not the one coming in. The layer index is not checked.
float AnimatorRuntime::NormalizedTime(size_t layer) const {
    const Playback& playback = m_layers[layer].current;
    return static_cast<float>(NormalizedAt(layer, playback, playback.time));
}

float AnimatorRuntime::TransitionWeight(size_t layer) const {
    const LayerPlayback& playback = m_layers[layer];
    if (!playback.fading) return 0.0f;
    // 0.1 seconds into a fade of 0.4 gives 0.25. The clamp matters in the last frame, where the
    // elapsed time may overshoot the duration.
    return playback.fadeDuration > 0.0f ? std::clamp(playback.fadeElapsed / playback.fadeDuration, 0.0f, 1.0f)
                                        : 1.0f;
}

void AnimatorRuntime::SetLayerWeight(size_t layer, float weight) {
    // The base layer always plays at full weight.
    if (layer == 0) return;
    // std::clamp lets NaN through, and NaN would spread into the blended pose, so a weight that is
    // not finite switches the layer off.
    m_layers[layer].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

void AnimatorRuntime::Play(size_t layer, int state, float normalizedTime) {
    LayerPlayback& playback = m_layers[layer];
    const AnimatorState* authored = StateOf(layer, state);
    const double length = authored != nullptr && authored->clip != nullptr ? authored->clip->Length() : 0.0;
    const double start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * length : 0.0;
    // Both times get the start, so events before it are not fired; one exactly at the start fires
    // in the next Advance that moves forward.
    playback.current = {state, start, start};
    playback.fading = false;
    playback.fromHeldPose = false;
}

void AnimatorRuntime::CrossFade(size_t layer, int state, float seconds) {
    // Written as a negation so that NaN also becomes a cut. Past this point a fade has a duration
    // above zero.
    if (!(seconds > 0.0f)) {
        Play(layer, state, 0.0f);
        return;
    }
    LayerPlayback& playback = m_layers[layer];
    if (playback.fading) {
        // Interrupted: hold the blend as it was last shown and fade from that, so the
        // pose does not jump. The state it was heading to stands still meanwhile.
        if (m_bound) {
            // Must run before current and next are changed below, as it rebuilds the blend from
            // them. With A fading to B at weight 0.4, a channel both clips key is held at 60% A
            // and 40% B; B then becomes the current state.
            EvaluateLayer(layer, m_layerPose);
            m_heldPoses[layer] = m_layerPose;
        }
        playback.current = playback.next;
        // Before Bind there are no slots and so no pose to hold; the former target then keeps
        // playing as the source of the new fade.
        playback.fromHeldPose = m_bound;
    }
    playback.next = {state, 0.0, 0.0};
    playback.fading = true;
    playback.fadeElapsed = 0.0f;
    playback.fadeDuration = seconds;
}

void AnimatorRuntime::AdvancePlayback(size_t layer, Playback& playback, float deltaSeconds) {
    const AnimatorState* state = StateOf(layer, playback.state);
    // FireEvents and ExitTimeReached look at the span from previousTime to time, so a playback may
    // be advanced only once per frame; a second call would lose the first span.
    playback.previousTime = playback.time;
    if (state == nullptr) return;
    const int speedParameter = m_speedParameters[layer][static_cast<size_t>(playback.state)];
    // The parameter multiplies the state's own speed: speed 1.5 with a parameter of 2 moves 0.3
    // clip seconds in a 0.1 second step. A negative product plays backwards.
    const float speed = state->speed * (speedParameter >= 0 ? m_animator->NumberAt(speedParameter) : 1.0f);
    playback.time += static_cast<double>(deltaSeconds) * speed;
}

void AnimatorRuntime::FireEvents(size_t layer, const Playback& playback) {
    const AnimatorState* state = StateOf(layer, playback.state);
    if (state == nullptr || state->clip == nullptr || state->clip->Events().empty()) return;
    const AnimationClip& clip = *state->clip;
    // Events fire in [from, to): at the start of play, once per pass, never twice at the seam.
    double from = std::min(playback.previousTime, playback.time);
    double to = std::max(playback.previousTime, playback.time);
    if (from == to) return;
    const double length = clip.Length();
    SceneObject& owner = m_animator->Owner();
    // Play time runs on past the end of a clip that does not loop. No event time lies in the later
    // spans, so each event is passed once.
    if (!state->loop || length <= 0.0) {
        for (const AnimationEvent& event : clip.Events()) {
            if (event.time >= from && event.time < to) Dispatch(owner, event.name);
        }
        return;
    }
    // A 2-second clip going from 3.5 to 4.5 touches passes 1 and 2. An event at 0.25 then lies at
    // 2.25 and 4.25, and just the second is inside the span. floor also numbers passes below zero
    // correctly, which backward play needs.
    double firstPass = std::floor(from / length);
    const double lastPass = std::floor(to / length);
    firstPass = std::max(firstPass, lastPass - MAX_EVENT_PASSES);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEvent& event : clip.Events()) {
            const double at = pass * length + event.time;
            if (at >= from && at < to) Dispatch(owner, event.name);
        }
    }
}

// For a looping state and an exit time of 0.75, a step from 1.7 to 1.8 gives floors of 0 and 1, so
// this frame is ready. A step from 1.8 to 1.9 gives 1 and 1, and the transition waits for the next
// pass.
bool AnimatorRuntime::ExitTimeReached(size_t layer, const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) return true;
    const Playback& playback = m_layers[layer].current;
    const AnimatorState* state = StateOf(layer, playback.state);
    const double now = NormalizedAt(layer, playback, playback.time);
    const double before = NormalizedAt(layer, playback, playback.previousTime);
    const double exit = transition.exitTime;
    // Here the unwrapped time is compared, so an exit time of 2.5 means two and a half passes.
    // Once reached it stays reached in forward play, and the transition can go on waiting for its
    // conditions.
    if (state == nullptr || !state->loop || exit >= 1.0) return now >= exit;
    // Once every loop: ready in the frame that passes exit time of some pass.
    return std::floor(now - exit) > std::floor(before - exit);
}

// Expects a transition that TryTransitions has accepted. Triggers are cleared before the fade
// starts; left set, they could start the same transition again once the fade is over.
void AnimatorRuntime::StartTransition(size_t layer, size_t index) {
    const AnimatorTransition& transition = m_controller->Layer(layer).transitions[index];
    // The triggers it tested are spent; triggers of transitions that did not fire stay set.
    for (size_t c = 0; c < transition.conditions.size(); ++c) {
        const int parameter = m_conditionParameters[layer][index][c];
        if (transition.conditions[c].mode == ConditionMode::Triggered && parameter >= 0)
            m_animator->ClearTriggerAt(parameter);
    }
    CrossFade(layer, transition.to, transition.duration);
}

// Starts at most one transition per call. None starts during a fade, so a trigger set meanwhile
// stays set until the fade ends; a direct CrossFade call is what can interrupt one.
bool AnimatorRuntime::TryTransitions(size_t layer) {
    const AnimatorLayer& authored = m_controller->Layer(layer);
    LayerPlayback& playback = m_layers[layer];
    if (playback.fading) return false;
    const auto& parameters = m_conditionParameters[layer];
    auto holds = [&](size_t t) {
        const AnimatorTransition& transition = authored.transitions[t];
        // A target outside the layer is refused here, before any trigger is spent on it.
        if (transition.to < 0 || transition.to >= static_cast<int>(authored.states.size())) return false;
        for (size_t c = 0; c < transition.conditions.size(); ++c) {
            const int index = parameters[t][c];
            if (index < 0) return false;
            const AnimatorCondition& condition = transition.conditions[c];
            bool met = false;
            switch (condition.mode) {
                case ConditionMode::IsTrue:
                case ConditionMode::Triggered:
                    met = m_animator->BoolAt(index);
                    break;
                case ConditionMode::IsFalse:
                    met = !m_animator->BoolAt(index);
                    break;
                case ConditionMode::Equals:
                    // The threshold is a float and is rounded to the nearest integer first: 2.6 is
                    // compared as 3.
                    met = m_animator->IntegerAt(index) == static_cast<int>(std::lround(condition.threshold));
                    break;
                case ConditionMode::NotEquals:
                    met = m_animator->IntegerAt(index) != static_cast<int>(std::lround(condition.threshold));
                    break;
                case ConditionMode::Greater:
                    met = m_animator->NumberAt(index) > condition.threshold;
                    break;
                case ConditionMode::Less:
                    met = m_animator->NumberAt(index) < condition.threshold;
                    break;
            }
            if (!met) return false;
        }
        // Reached when all conditions are met. A transition without conditions depends on its exit
        // time alone, and with neither it starts at the first chance.
        return ExitTimeReached(layer, transition);
    };
    // Any-state transitions first, then those of the current state, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t t = 0; t < authored.transitions.size(); ++t) {
            const AnimatorTransition& transition = authored.transitions[t];
            const bool anyState = transition.from == AnimatorTransition::ANY_STATE;
            // Pass 0 keeps the any-state transitions, pass 1 those that leave the current state.
            if (pass == 0 ? !anyState : (anyState || transition.from != playback.current.state)) continue;
            // Without this, an any-state transition on a bool that stays true would restart its
            // own target after every fade.
            if (anyState && !transition.canTransitionToSelf && transition.to == playback.current.state)
                continue;
            if (!holds(t)) continue;
            StartTransition(layer, t);
            return true;
        }
    }
    return false;
}

// For each layer time moves first, then events fire over the span just covered, then a finished
// fade is closed, and last a new transition may start. A state entered here therefore first moves
// in the next call.
void AnimatorRuntime::Advance(float deltaSeconds) {
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        LayerPlayback& playback = m_layers[layer];
        if (playback.current.state < 0) continue;
        // A held pose stands in for the source, so the source state must neither move nor fire
        // events until the fade ends.
        const bool sourcePlays = !(playback.fading && playback.fromHeldPose);
        if (sourcePlays) AdvancePlayback(layer, playback.current, deltaSeconds);
        if (playback.fading) {
            AdvancePlayback(layer, playback.next, deltaSeconds);
            // Fades run on the animator's time and not on a state's speed: a state at speed 0
            // still fades in fully.
            playback.fadeElapsed += deltaSeconds;
        }
        // Both sides of a fade are heard.
        if (sourcePlays) FireEvents(layer, playback.current);
        if (playback.fading) FireEvents(layer, playback.next);
        // The incoming playback is taken over with its times, so its clip goes on instead of
        // starting again. Closing the fade before TryTransitions lets the new state be left in the
        // same call.
        if (playback.fading && playback.fadeElapsed >= playback.fadeDuration) {
            playback.current = playback.next;
            playback.fading = false;
            playback.fromHeldPose = false;
        }
        TryTransitions(layer);
    }
}

// ---- binding and pose ----

int AnimatorRuntime::BoneSlotFor(const std::string& path) {
    // Tracks of different clips with the same path share one slot, which is what lets states and
    // layers blend on the same bone. The search is linear, but it runs at binding and not per
    // frame.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].path == path) return static_cast<int>(i);
    }
    m_bones.push_back(BoneSlot{.path = path});
    return static_cast<int>(m_bones.size()) - 1;
}

int AnimatorRuntime::FloatSlotFor(const FloatTrack& track) {
    for (size_t i = 0; i < m_floats.size(); ++i) {
        const FloatSlot& slot = m_floats[i];
        // All three must match: one object may have a blend shape and a material property of the
        // same name, and they need separate slots.
        if (slot.path == track.path && slot.target == track.target && slot.property == track.property)
            return static_cast<int>(i);
    }
    m_floats.push_back(FloatSlot{.path = track.path, .target = track.target, .property = track.property});
    return static_cast<int>(m_floats.size()) - 1;
}

// Lays out the slots from all clips, then finds their targets, then sizes the masks and poses to
// match. The rest pose is whatever the targets hold at this moment, so the object should stand at
// rest when this is called.
void AnimatorRuntime::Bind(SceneObject& root) {
    m_bones.clear();
    m_floats.clear();
    m_stateBindings.assign(m_controller->LayerCount(), {});
    for (size_t l = 0; l < m_controller->LayerCount(); ++l) {
        const AnimatorLayer& layer = m_controller->Layer(l);
        m_stateBindings[l].resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimationClip* clip = layer.states[s].clip.get();
            if (clip == nullptr) continue;
            StateBinding& binding = m_stateBindings[l][s];
            for (const BoneTracks& tracks : clip->Bones()) {
                const int slot = BoneSlotFor(tracks.path);
                // One slot per track in clip order, even if its path is not found later, because
                // Sample pairs track i with entry i.
                binding.boneSlots.push_back(slot);
                // Taken after BoneSlotFor, whose push_back may move the slots in memory. The bits
                // add up over all clips that key this bone.
                uint8_t& channels = m_bones[static_cast<size_t>(slot)].channels;
                if (!tracks.position.Empty()) channels |= POSITION;
                if (!tracks.rotation.Empty()) channels |= ROTATION;
                if (!tracks.scale.Empty()) channels |= SCALE;
            }
            for (const FloatTrack& track : clip->Floats()) binding.floatSlots.push_back(FloatSlotFor(track));
        }
    }

    auto resolve = [&root](const std::string& path) -> SceneObject* {
        return path.empty() ? &root : root.FindChild(path);
    };
    for (BoneSlot& slot : m_bones) {
        SceneObject* bone = resolve(slot.path);
        // The slot stays, without a target, so that the numbering holds; WritePose passes over it.
        if (bone == nullptr) {
            Log::Warning("Animator on '{0}': no bone at '{1}'; its tracks are skipped", root.Name(),
                         slot.path);
            continue;
        }
        slot.target = Ref<SceneObject>(bone);
        const Transform& transform = bone->GetTransform();
        slot.restPosition = transform.LocalPosition();
        slot.restRotation = transform.LocalRotation();
        slot.restScale = transform.LocalScale();
    }
    for (FloatSlot& slot : m_floats) {
        SceneObject* object = resolve(slot.path);
        if (object == nullptr) {
            Log::Warning("Animator on '{0}': no object at '{1}' for '{2}'; the track is skipped", root.Name(),
                         slot.path, slot.property);
            continue;
        }
        if (slot.target == FloatTarget::BlendShape) {
            BlendShapes* shapes = object->GetComponent<BlendShapes>();
            slot.shapeIndex = shapes != nullptr ? shapes->IndexOf(slot.property) : -1;
            if (slot.shapeIndex < 0) {
                Log::Warning("Animator on '{0}': '{1}' has no blend shape '{2}'; the track is skipped",
                             root.Name(), slot.path, slot.property);
                continue;
            }
            // Set only once the shape is known to exist, so WritePose can use shapeIndex without
            // checking it.
            slot.shapes = Ref<BlendShapes>(shapes);
            slot.rest = shapes->WeightAt(static_cast<size_t>(slot.shapeIndex));
        } else {
            Renderer* renderer = object->GetComponent<Renderer>();
            if (renderer == nullptr) {
                Log::Warning(
                    "Animator on '{0}': '{1}' has no renderer for material property '{2}'; the track is "
                    "skipped",
                    root.Name(), slot.path, slot.property);
                continue;
            }
            slot.renderer = Ref<Renderer>(renderer);
            slot.rest = renderer->GetMaterial().GetFloat(slot.property);
        }
    }

    m_layerBoneMasks.assign(m_controller->LayerCount(), std::vector<float>(m_bones.size(), 1.0f));
    m_layerFloatMasks.assign(m_controller->LayerCount(), std::vector<float>(m_floats.size(), 1.0f));
    // Starts at 1: the base layer is evaluated straight into the result and its mask is not
    // applied.
    for (size_t l = 1; l < m_controller->LayerCount(); ++l) {
        const BoneMask& mask = m_controller->Layer(l).mask;
        for (size_t b = 0; b < m_bones.size(); ++b)
            m_layerBoneMasks[l][b] = mask.Contains(m_bones[b].path) ? 1.0f : 0.0f;
        for (size_t f = 0; f < m_floats.size(); ++f)
            m_layerFloatMasks[l][f] = mask.Contains(m_floats[f].path) ? 1.0f : 0.0f;
    }
    m_heldPoses.resize(m_controller->LayerCount());
    // Held poses are laid out by the former slot numbers, which may now mean other bones. A fade
    // in progress goes on from its current state instead.
    for (LayerPlayback& playback : m_layers) playback.fromHeldPose = false;
    std::vector<Pose*> poses = {&m_result, &m_layerPose, &m_scratch};
    // m_heldPoses has its final size by now; resizing it later would leave these pointers
    // dangling.
    for (Pose& held : m_heldPoses) poses.push_back(&held);
    for (Pose* pose : poses) {
        pose->positions.resize(m_bones.size());
        pose->rotations.resize(m_bones.size());
        pose->scales.resize(m_bones.size());
        pose->keyed.resize(m_bones.size());
        pose->floats.resize(m_floats.size());
        pose->floatKeyed.resize(m_floats.size());
    }
    m_bound = true;
}

// Poses are reused between frames, so each evaluation starts from rest; otherwise a channel the
// clip does not key would show the values of an earlier frame.
void AnimatorRuntime::ResetToRest(Pose& pose) const {
    for (size_t b = 0; b < m_bones.size(); ++b) {
        pose.positions[b] = m_bones[b].restPosition;
        pose.rotations[b] = m_bones[b].restRotation;
        pose.scales[b] = m_bones[b].restScale;
        pose.keyed[b] = 0;
    }
    for (size_t f = 0; f < m_floats.size(); ++f) {
        pose.floats[f] = m_floats[f].rest;
        pose.floatKeyed[f] = 0;
    }
}

// Overwrites just the channels the clip has keys for and marks them in keyed, leaving the others
// as they were. Without a state or a clip the pose stays unchanged. Needs the bindings made by
// Bind.
void AnimatorRuntime::Sample(size_t layer, const Playback& playback, Pose& pose) const {
    const AnimatorState* state = StateOf(layer, playback.state);
    if (state == nullptr || state->clip == nullptr) return;
    const AnimationClip& clip = *state->clip;
    const StateBinding& binding = m_stateBindings[layer][static_cast<size_t>(playback.state)];
    const float time = clip.LocalTime(playback.time, state->loop);
    const auto& bones = clip.Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        const size_t slot = static_cast<size_t>(binding.boneSlots[i]);
        const BoneTracks& tracks = bones[i];
        if (!tracks.position.Empty()) {
            pose.positions[slot] = AnimationClip::Sample(tracks.position, time);
            pose.keyed[slot] |= POSITION;
        }
        if (!tracks.rotation.Empty()) {
            pose.rotations[slot] = AnimationClip::Sample(tracks.rotation, time);
            pose.keyed[slot] |= ROTATION;
        }
        if (!tracks.scale.Empty()) {
            pose.scales[slot] = AnimationClip::Sample(tracks.scale, time);
            pose.keyed[slot] |= SCALE;
        }
    }
    const auto& floats = clip.Floats();
    for (size_t i = 0; i < floats.size(); ++i) {
        const size_t slot = static_cast<size_t>(binding.floatSlots[i]);
        pose.floats[slot] = AnimationClip::Sample(floats[i].curve, time);
        pose.floatKeyed[slot] = 1;
    }
}

// Moves into towards from by weight times mask: 2 towards 6 at 0.25 gives 3. Channels that from
// does not key are left alone, so a layer that animates an arm does not pull the legs to rest. A
// null mask means full weight everywhere.
void AnimatorRuntime::Blend(Pose& into, const Pose& from, float weight, const std::vector<float>* mask,
                            const std::vector<float>* floatMask) const {
    for (size_t b = 0; b < m_bones.size(); ++b) {
        const float w = weight * (mask != nullptr ? (*mask)[b] : 1.0f);
        const uint8_t keyed = from.keyed[b];
        if (w <= 0.0f || keyed == 0) continue;
        if ((keyed & POSITION) != 0) into.positions[b] = glm::mix(into.positions[b], from.positions[b], w);
        if ((keyed & ROTATION) != 0)
            into.rotations[b] = BlendRotation(into.rotations[b], from.rotations[b], w);
        if ((keyed & SCALE) != 0) into.scales[b] = glm::mix(into.scales[b], from.scales[b], w);
        // Merged, so that a pose blended here and then laid over another, as a layer in mid-fade
        // is, passes on the channels of both sides.
        into.keyed[b] |= keyed;
    }
    for (size_t f = 0; f < m_floats.size(); ++f) {
        const float w = weight * (floatMask != nullptr ? (*floatMask)[f] : 1.0f);
        if (w <= 0.0f || from.floatKeyed[f] == 0) continue;
        into.floats[f] += (from.floats[f] - into.floats[f]) * w;
        into.floatKeyed[f] = 1;
    }
}

// Builds one layer's pose without its weight or mask, which WritePose applies. The incoming state
// is sampled into m_scratch, so pose must be a different buffer.
void AnimatorRuntime::EvaluateLayer(size_t layer, Pose& pose) {
    const LayerPlayback& playback = m_layers[layer];
    if (playback.fading && playback.fromHeldPose) {
        pose = m_heldPoses[layer];  // same sizes: no allocation
    } else {
        ResetToRest(pose);
        Sample(layer, playback.current, pose);
    }
    if (!playback.fading) return;
    ResetToRest(m_scratch);
    Sample(layer, playback.next, m_scratch);
    Blend(pose, m_scratch, TransitionWeight(layer), nullptr, nullptr);
}

void AnimatorRuntime::WritePose() {
    if (!m_bound) return;
    EvaluateLayer(0, m_result);
    // Layers are laid on in rising order, so a later one covers the earlier ones: at weight 1 it
    // replaces the channels it keys inside its mask, at 0.5 it meets them halfway.
    for (size_t layer = 1; layer < m_layers.size(); ++layer) {
        if (m_layers[layer].weight <= 0.0f || m_layers[layer].current.state < 0) continue;
        EvaluateLayer(layer, m_layerPose);
        Blend(m_result, m_layerPose, m_layers[layer].weight, &m_layerBoneMasks[layer],
              &m_layerFloatMasks[layer]);
    }
    for (size_t b = 0; b < m_bones.size(); ++b) {
        const BoneSlot& slot = m_bones[b];
        SceneObject* bone = slot.target.Get();
        if (bone == nullptr) continue;
        Transform& transform = bone->GetTransform();
        // Channels that no clip keys are never written and stay free for other code. One that some
        // clip keys is written in every frame, so a bone returns to rest when no playing state
        // keys it.
        if ((slot.channels & POSITION) != 0) transform.SetLocalPosition(m_result.positions[b]);
        if ((slot.channels & ROTATION) != 0) transform.SetLocalRotation(m_result.rotations[b]);
        if ((slot.channels & SCALE) != 0) transform.SetLocalScale(m_result.scales[b]);
    }
    for (size_t f = 0; f < m_floats.size(); ++f) {
        const FloatSlot& slot = m_floats[f];
        // Bind fills at most one of the two references; a skipped track has neither and writes
        // nothing.
        if (BlendShapes* shapes = slot.shapes.Get()) {
            shapes->SetWeightAt(static_cast<size_t>(slot.shapeIndex), m_result.floats[f]);
        } else if (Renderer* renderer = slot.renderer.Get()) {
            renderer->GetMaterial().SetFloat(slot.property, m_result.floats[f]);
        }
    }
}

}  // namespace engine
