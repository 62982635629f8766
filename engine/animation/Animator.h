#pragma once
// Named animation parameters that game code sets, and the state graph
// (AnimatorController) that reads them to play clips on the bones below this
// object. Parameters are declared by content with their type and default (a
// controller declares its own); a name that was never declared, or used with the
// wrong type, logs one warning per name and reads the type's default. Triggers stay
// set until a transition or the reading code consumes them, or they are reset.
// The animation system plays every enabled animator once a frame; a disabled one
// leaves the bones as they are (a ragdoll or a script may own them meanwhile).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorParameterType.h"

namespace engine {

class AnimatorController;
class AnimatorRuntime;

class Animator : public Component {
public:
    Animator();
    // A copy plays the same controller from its default states and binds its own bones.
    Animator(const Animator& other);
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInteger(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
    size_t ParameterCount() const { return m_parameters.size(); }
    // Declared names in declaration order.
    std::vector<std::string> ParameterNames() const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True once per SetTrigger: reads the trigger and clears it.
    bool ConsumeTrigger(std::string_view name);

    // Every parameter back to its declared default, triggers cleared.
    void ResetParameters();

    // The state graph to play (null: none, the bones are left alone). Declares the
    // controller's parameters that are not declared yet and starts every layer in its
    // default state. The bones are found on the first frame played (or by Rebind).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }
    // Finds the bones again, after the hierarchy under this object changed.
    void Rebind();

    // Multiplies the frame time for every layer (default 1).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed);

    // Jumps to a state now, ending any cross-fade of the layer.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Fades from the current pose to `state` over `seconds` of game time.
    void CrossFade(std::string_view state, float seconds, int layer = 0);

    // Empty without a controller or a state.
    const std::string& CurrentStateName(int layer = 0) const;
    // The state a cross-fade heads to; empty when none runs.
    const std::string& NextStateName(int layer = 0) const;
    // Of the current state: 0 at its start, 1 at its end, beyond 1 on later loops.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // How far a running cross-fade is (0 at its start, 1 at its end); 0 when none runs.
    float TransitionWeight(int layer = 0) const;
    int LayerCount() const;
    // Layers above the base blend over it by their weight (0..1); the base stays at 1.
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Plays `deltaSeconds` of game time (the animation system calls this every frame).
    void Evaluate(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorRuntime;
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
        float floatDefault = 0.0f;
        int intDefault = 0;
        bool boolDefault = false;
    };

    void Declare(Parameter parameter);
    const Parameter* Find(std::string_view name) const;
    Parameter* Lookup(std::string_view name, AnimatorParameterType type, const char* operation);
    const Parameter* Lookup(std::string_view name, AnimatorParameterType type, const char* operation) const;

    // Index access for the state graph, resolved once per binding.
    int ParameterIndex(std::string_view name) const;
    AnimatorParameterType ParameterTypeAt(int index) const {
        return m_parameters[static_cast<size_t>(index)].type;
    }
    bool BoolAt(int index) const { return m_parameters[static_cast<size_t>(index)].boolValue; }
    int IntegerAt(int index) const { return m_parameters[static_cast<size_t>(index)].intValue; }
    // Floats and integers as a number.
    float NumberAt(int index) const;
    void ClearTriggerAt(int index) { m_parameters[static_cast<size_t>(index)].boolValue = false; }
    // Null (with one warning) for a layer the controller does not have.
    AnimatorRuntime* RuntimeForLayer(int layer, const char* operation) const;
    void ApplyController();
    AnimatorRuntime* Runtime() const;

    std::vector<Parameter> m_parameters;
    // Looked up by string_view without building a string: game code sets parameters every frame.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_index;
    mutable std::set<std::string, std::less<>> m_warnedNames;

    std::shared_ptr<const AnimatorController> m_controller;
    mutable std::unique_ptr<AnimatorRuntime> m_runtime;  // made on first use, when the object is known
    float m_speed = 1.0f;
    // Set while clips play: an event handler that swaps the controller waits for the frame's end.
    bool m_evaluating = false;
    bool m_controllerPending = false;
    std::shared_ptr<const AnimatorController> m_pendingController;
    mutable bool m_warnedLayer = false;
};

}  // namespace engine
