/*
 * Builds a controller's state graph in memory and answers lookups by name. Parameters, layers,
 * states and transitions are appended in call order, and a state's position in its layer is the
 * index that transitions store in `from` and `to`, so reordering states would redirect them. The
 * Add methods accept names and indices as given; the JSON loader checks them before it calls in.
 */
#include "engine/animation/AnimatorController.h"

#include <utility>

namespace engine {

// These strings are also the mode names accepted in controller files: the loader's ReadMode
// compares against them, so changing one changes the file format.
const char* ToString(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::IsTrue:
            return "true";
        case ConditionMode::IsFalse:
            return "false";
        case ConditionMode::Equals:
            return "equals";
        case ConditionMode::NotEquals:
            return "notEquals";
        case ConditionMode::Greater:
            return "greater";
        case ConditionMode::Less:
            return "less";
        case ConditionMode::Triggered:
            return "trigger";
    }
    return "?";
}

// Bools and triggers are both on/off values but share no mode. Floats get no equality test, so an
// Equals condition on a float is refused here.
bool ConditionFits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::IsTrue || mode == ConditionMode::IsFalse;
        case AnimatorParameterType::Integer:
            return mode == ConditionMode::Equals || mode == ConditionMode::NotEquals ||
                   mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::Triggered;
    }
    return false;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

int AnimatorLayer::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                            float stateSpeed) {
    // Must be read before `clip` is moved into the state below. A state without a clip counts as
    // looping.
    const bool loops = clip == nullptr || clip->GetWrapMode() == WrapMode::Loop;
    states.push_back({std::move(stateName), std::move(clip), stateSpeed, loops, {}});
    return static_cast<int>(states.size()) - 1;
}

AnimatorTransition& AnimatorLayer::AddTransition(int fromState, int toState, float fadeSeconds) {
    // Fields not named here keep their defaults: no conditions, no exit time, no restart of the
    // state it leads to.
    transitions.push_back({.from = fromState, .to = toState, .duration = fadeSeconds});
    return transitions.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(int toState, float fadeSeconds) {
    return AddTransition(AnimatorTransition::ANY_STATE, toState, fadeSeconds);
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    // The first match wins, so with duplicate names only the lowest index can be found.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {
    // BaseLayer() takes the front of the deque, which is valid only because this layer is there
    // from construction.
    m_layers.push_back(AnimatorLayer{.name = "Base"});
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    m_parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue});
}

void AnimatorController::AddInteger(std::string name, int defaultValue) {
    m_parameters.push_back(
        {std::move(name), AnimatorParameterType::Integer, static_cast<float>(defaultValue)});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    m_parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f});
}

void AnimatorController::AddTrigger(std::string name) {
    m_parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
}

// The pointer goes into the parameter vector, so declaring another parameter may invalidate it.
const AnimatorParameterDeclaration* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameterDeclaration& parameter : m_parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, BoneMask mask, float weight) {
    m_layers.push_back(AnimatorLayer{.name = std::move(name), .weight = weight, .mask = std::move(mask)});
    return m_layers.back();
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
