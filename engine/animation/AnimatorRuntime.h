#pragma once
// One animator's playback of its controller: per layer the current state, the
// cross-fade in progress and the layer weight; and the binding of the controller's
// tracks to this character's bones, blend shapes and materials, resolved once so
// that a frame only samples and writes. Buffers are sized at binding; a frame
// allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class Animator;
class BlendShapes;
class Renderer;
class SceneObject;

class AnimatorRuntime {
public:
    AnimatorRuntime(std::shared_ptr<const AnimatorController> controller, Animator& animator);

    const AnimatorController& Controller() const { return *m_controller; }

    // Resolves every track's path under the animated root and records the rest pose.
    void Bind(SceneObject& root);
    bool IsBound() const { return m_bound; }

    // Advances the state machines by `deltaSeconds` (already scaled by the animator's
    // speed), fires the events passed and starts the transitions whose conditions hold.
    void Advance(float deltaSeconds);
    // Samples the layers and writes the blended pose to the bound targets.
    void WritePose();

    void Play(size_t layer, int state, float normalizedTime);
    void CrossFade(size_t layer, int state, float seconds);

    size_t LayerCount() const { return m_layers.size(); }
    int CurrentState(size_t layer) const { return m_layers[layer].current.state; }
    int NextState(size_t layer) const { return m_layers[layer].fading ? m_layers[layer].next.state : -1; }
    float NormalizedTime(size_t layer) const;
    bool IsInTransition(size_t layer) const { return m_layers[layer].fading; }
    float TransitionWeight(size_t layer) const;
    float LayerWeight(size_t layer) const { return m_layers[layer].weight; }
    void SetLayerWeight(size_t layer, float weight);

private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // play time in clip seconds, not wrapped
        double previousTime = 0.0;
    };
    struct LayerPlayback {
        Playback current;
        Playback next;
        bool fading = false;
        // A fade that interrupted another fades from the pose held at that moment.
        bool fromHeldPose = false;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };
    enum Channel : uint8_t { POSITION = 1, ROTATION = 2, SCALE = 4 };
    struct BoneSlot {
        std::string path;
        Ref<SceneObject> target;
        uint8_t channels = 0;  // every channel any clip of the controller keys
        Vector3 restPosition{0.0f};
        Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 restScale{1.0f};
    };
    struct FloatSlot {
        std::string path;
        FloatTarget target = FloatTarget::BlendShape;
        std::string property;
        Ref<BlendShapes> shapes;
        Ref<Renderer> renderer;
        int shapeIndex = -1;
        float rest = 0.0f;
    };
    // Which slot each of a state's clip tracks lands in (-1: unbound).
    struct StateBinding {
        std::vector<int> boneSlots;
        std::vector<int> floatSlots;
    };
    struct Pose {
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
        std::vector<Vector3> scales;
        std::vector<uint8_t> keyed;  // channels the sampled clips set, per bone slot
        std::vector<float> floats;
        std::vector<uint8_t> floatKeyed;
    };

    const AnimatorState* StateOf(size_t layer, int state) const;
    double NormalizedAt(size_t layer, const Playback& playback, double time) const;
    void AdvancePlayback(size_t layer, Playback& playback, float deltaSeconds);
    void FireEvents(size_t layer, const Playback& playback);
    bool TryTransitions(size_t layer);
    bool ExitTimeReached(size_t layer, const AnimatorTransition& transition) const;
    void StartTransition(size_t layer, size_t transition);

    int BoneSlotFor(const std::string& path);
    int FloatSlotFor(const FloatTrack& track);
    void ResetToRest(Pose& pose) const;
    void Sample(size_t layer, const Playback& playback, Pose& pose) const;
    void Blend(Pose& into, const Pose& from, float weight, const std::vector<float>* mask,
               const std::vector<float>* floatMask) const;
    void EvaluateLayer(size_t layer, Pose& pose);

    std::shared_ptr<const AnimatorController> m_controller;
    Animator* m_animator;
    std::vector<LayerPlayback> m_layers;
    // Parameter index on the animator per condition, laid out as the transitions are.
    std::vector<std::vector<std::vector<int>>> m_conditionParameters;
    std::vector<std::vector<int>> m_speedParameters;  // [layer][state], -1: none

    bool m_bound = false;
    std::vector<BoneSlot> m_bones;
    std::vector<FloatSlot> m_floats;
    std::vector<std::vector<StateBinding>> m_stateBindings;  // [layer][state]
    std::vector<std::vector<float>> m_layerBoneMasks;        // [layer][bone slot]: 1 inside the mask
    std::vector<std::vector<float>> m_layerFloatMasks;
    Pose m_result;
    Pose m_layerPose;
    Pose m_scratch;
    std::vector<Pose> m_heldPoses;  // [layer]
};

}  // namespace engine
