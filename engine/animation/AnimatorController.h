#pragma once
// The state graph an Animator plays: parameters it declares on the animator, and
// layers of states (a clip each) joined by transitions whose conditions read those
// parameters. Layer 0 is the base; every further layer overrides the bones in its
// mask, blended by its weight. A controller is shared data: each animator keeps its
// own playback.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorParameterType.h"
#include "engine/animation/BoneMask.h"

namespace engine {

enum class ConditionMode {
    IsTrue,     // bool
    IsFalse,    // bool
    Equals,     // integer
    NotEquals,  // integer
    Greater,    // integer or float
    Less,       // integer or float
    Triggered,  // trigger: consumed by the transition it fires
};

const char* ToString(ConditionMode mode);
// Whether `mode` can test a parameter of `type`.
bool ConditionFits(ConditionMode mode, AnimatorParameterType type);

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;

    int from = ANY_STATE;  // a state index of the layer, or ANY_STATE
    int to = 0;
    // All must hold. A transition with neither conditions nor exit time fires at once.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state; on a looping state below 1 it comes round
    // every loop.
    float exitTime = 1.0f;
    // Cross-fade length in game seconds (not scaled by the states' speeds).
    float duration = 0.25f;
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0.0f);
    AnimatorTransition& WithExitTime(float normalizedTime);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state holds the rest pose
    float speed = 1.0f;
    bool loop = true;
    // A float (or integer) parameter that multiplies the speed; empty: none.
    std::string speedParameter;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    float weight = 1.0f;  // the base layer is always at full weight
    BoneMask mask;        // empty: every bone

    // Adds a state playing `clip` (looping as the clip's wrap mode says) and returns its index.
    int AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1.0f);
    // The returned transition is for chaining; adding another may move it.
    AnimatorTransition& AddTransition(int fromState, int toState, float fadeSeconds = 0.25f);
    AnimatorTransition& AddAnyStateTransition(int toState, float fadeSeconds = 0.25f);
    // -1 for an unknown name.
    int FindState(std::string_view stateName) const;
};

struct AnimatorParameterDeclaration {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools: non-zero is true
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    const std::string& Name() const { return m_name; }

    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInteger(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    const std::vector<AnimatorParameterDeclaration>& Parameters() const { return m_parameters; }
    const AnimatorParameterDeclaration* FindParameter(std::string_view name) const;

    // The base layer exists from the start.
    AnimatorLayer& BaseLayer() { return m_layers.front(); }
    AnimatorLayer& AddLayer(std::string name, BoneMask mask, float weight = 1.0f);
    AnimatorLayer& Layer(size_t index) { return m_layers[index]; }
    const AnimatorLayer& Layer(size_t index) const { return m_layers[index]; }
    size_t LayerCount() const { return m_layers.size(); }
    // -1 for an unknown name.
    int FindLayer(std::string_view name) const;

private:
    std::string m_name;
    std::vector<AnimatorParameterDeclaration> m_parameters;
    std::deque<AnimatorLayer> m_layers;  // references to layers stay valid as more are added
};

}  // namespace engine
