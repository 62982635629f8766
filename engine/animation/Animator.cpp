/*
 * Connects a scene object to an animator controller: it holds the parameter values, and an
 * AnimatorRuntime made from the controller does the playing. While enabled it is registered with
 * the world's AnimationSystem, which calls Evaluate to advance the runtime and write the pose. The
 * runtime is created on first need and thrown away when the controller changes, whereas the
 * parameters belong to the animator and outlive both. Calls that name a layer go through
 * RuntimeForLayer, and typed parameter access goes through Lookup, so misuse ends in a warning and
 * a neutral result.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorRuntime.h"

namespace engine {

namespace {
// The name getters return references, so their "no name" answer needs a string that outlives the
// call.
const std::string NO_NAME;
}

Animator::Animator() = default;

// Copies the settings and the current parameter values, but not the runtime, a pending controller
// or the record of warnings given. The copy shares the controller and builds its own runtime when
// first needed, so it does not take over the playback position. The copied index stays valid
// because it stores positions, not pointers.
Animator::Animator(const Animator& other)
    : Component(other),
      m_parameters(other.m_parameters),
      m_index(other.m_index),
      m_controller(other.m_controller),
      m_speed(other.m_speed) {}

Animator::~Animator() = default;

void Animator::OnEnable() {
    AnimationSystem::Of(GetWorld()).Register(*this);
}

void Animator::OnDisable() {
    // Uses GetSystem and not Of, so that disabling does not create a system just to leave it.
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (m_evaluating) {
        // An event handler is running inside the current runtime: swap after this frame's clips.
        m_pendingController = std::move(controller);
        // A separate flag is needed because null is a valid request: it removes the controller. If
        // handlers call this several times in one frame, the last call wins.
        m_controllerPending = true;
        return;
    }
    m_controller = std::move(controller);
    ApplyController();
}

// Starts the new controller with a fresh runtime and declares the parameters it asks for. A
// parameter that already exists keeps its value and its type, even when the controller wants
// another type; that case only warns. Parameters added for an earlier controller are not removed.
void Animator::ApplyController() {
    m_runtime.reset();
    // Lets the new controller give its own layer warning, since the flag allows just one.
    m_warnedLayer = false;
    if (m_controller == nullptr) return;
    for (const AnimatorParameterDeclaration& declared : m_controller->Parameters()) {
        if (const Parameter* existing = Find(declared.name)) {
            if (existing->type != declared.type) {
                Log::Warning("Animator on '{0}': controller '{1}' wants '{2}' as a {3}, but it is a {4}",
                             Owner().Name(), m_controller->Name(), declared.name, ToString(declared.type),
                             ToString(existing->type));
            }
            continue;
        }
        // The declaration holds its default as a float for every type. An integer rounds to the
        // nearest whole number, so 2.6 becomes 3; a bool is true for anything but zero; a trigger
        // takes no default from it.
        switch (declared.type) {
            case AnimatorParameterType::Float:
                AddFloat(declared.name, declared.defaultValue);
                break;
            case AnimatorParameterType::Integer:
                AddInteger(declared.name, static_cast<int>(std::lround(declared.defaultValue)));
                break;
            case AnimatorParameterType::Bool:
                AddBool(declared.name, declared.defaultValue != 0.0f);
                break;
            case AnimatorParameterType::Trigger:
                AddTrigger(declared.name);
                break;
        }
    }
}

// Builds the runtime on first use, so even a const query made before the first frame may create
// it. Null means there is no controller. The result must not be kept across a controller change,
// which destroys it.
AnimatorRuntime* Animator::Runtime() const {
    if (m_controller == nullptr) return nullptr;
    if (m_runtime == nullptr) {
        m_runtime = std::make_unique<AnimatorRuntime>(m_controller, const_cast<Animator&>(*this));
    }
    return m_runtime.get();
}

// The gate for every call that takes a layer: a non-null result means `layer` is valid for the
// controller too, so callers may cast and index without a further check. With two layers, 0 and 1
// pass while -1 and 2 warn. Having no controller gives null without a warning.
AnimatorRuntime* Animator::RuntimeForLayer(int layer, const char* operation) const {
    AnimatorRuntime* runtime = Runtime();
    if (runtime == nullptr) return nullptr;
    if (layer < 0 || static_cast<size_t>(layer) >= runtime->LayerCount()) {
        if (!m_warnedLayer) {
            m_warnedLayer = true;
            Log::Warning("Animator on '{0}': {1}: controller '{2}' has no layer {3}", Owner().Name(),
                         operation, m_controller->Name(), layer);
        }
        return nullptr;
    }
    return runtime;
}

// Binds again even when the runtime is already bound, unlike Evaluate, which binds only an unbound
// one.
void Animator::Rebind() {
    if (AnimatorRuntime* runtime = Runtime()) runtime->Bind(Owner());
}

void Animator::SetSpeed(float speed) {
    // A NaN or infinite speed becomes 0, which freezes playback, because it would otherwise spread
    // into the time step. Negative speeds are kept.
    m_speed = std::isfinite(speed) ? speed : 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "Play");
    if (runtime == nullptr) return;
    // Must follow the layer check above, which makes this index valid. A negative result means the
    // layer has no state of that name, and playback then stays as it was.
    const int index = m_controller->Layer(static_cast<size_t>(layer)).FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '{0}': Play: no state '{1}' in layer {2}", Owner().Name(), state, layer);
        return;
    }
    runtime->Play(static_cast<size_t>(layer), index, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "CrossFade");
    if (runtime == nullptr) return;
    const int index = m_controller->Layer(static_cast<size_t>(layer)).FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '{0}': CrossFade: no state '{1}' in layer {2}", Owner().Name(), state,
                     layer);
        return;
    }
    // A NaN or infinite duration is passed on as 0.
    runtime->CrossFade(static_cast<size_t>(layer), index, std::isfinite(seconds) ? seconds : 0.0f);
}

// The reference points either to the shared empty string or into the controller's own state list,
// so copy the name if it must survive a change of controller.
const std::string& Animator::CurrentStateName(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "CurrentStateName");
    if (runtime == nullptr) return NO_NAME;
    const int state = runtime->CurrentState(static_cast<size_t>(layer));
    return state < 0
               ? NO_NAME
               : m_controller->Layer(static_cast<size_t>(layer)).states[static_cast<size_t>(state)].name;
}

const std::string& Animator::NextStateName(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "NextStateName");
    if (runtime == nullptr) return NO_NAME;
    // Read the same way as the current state: a negative index gives the empty name.
    const int state = runtime->NextState(static_cast<size_t>(layer));
    return state < 0
               ? NO_NAME
               : m_controller->Layer(static_cast<size_t>(layer)).states[static_cast<size_t>(state)].name;
}

float Animator::NormalizedTime(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "NormalizedTime");
    return runtime != nullptr ? runtime->NormalizedTime(static_cast<size_t>(layer)) : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "IsInTransition");
    return runtime != nullptr && runtime->IsInTransition(static_cast<size_t>(layer));
}

float Animator::TransitionWeight(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "TransitionWeight");
    return runtime != nullptr ? runtime->TransitionWeight(static_cast<size_t>(layer)) : 0.0f;
}

// Asks for the runtime directly, so an animator without a controller reports 0 and nothing is
// logged.
int Animator::LayerCount() const {
    AnimatorRuntime* runtime = Runtime();
    return runtime != nullptr ? static_cast<int>(runtime->LayerCount()) : 0;
}

float Animator::LayerWeight(int layer) const {
    AnimatorRuntime* runtime = RuntimeForLayer(layer, "LayerWeight");
    return runtime != nullptr ? runtime->LayerWeight(static_cast<size_t>(layer)) : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (AnimatorRuntime* runtime = RuntimeForLayer(layer, "SetLayerWeight"))
        runtime->SetLayerWeight(static_cast<size_t>(layer), weight);
}

// One frame of playback: bind if needed, advance the time, then write the pose. `runtime` is used
// throughout, so it must not be destroyed midway; m_evaluating makes SetController wait for that
// reason.
void Animator::Evaluate(float deltaSeconds) {
    AnimatorRuntime* runtime = Runtime();
    if (runtime == nullptr) return;
    if (!runtime->IsBound()) runtime->Bind(Owner());
    m_evaluating = true;
    // Speed scales the step: 0.02 s at speed 0.5 advances the runtime by 0.01 s.
    runtime->Advance(deltaSeconds * m_speed);
    runtime->WritePose();
    m_evaluating = false;
    // Only now is the old runtime out of use and free to go. The replacement is not evaluated
    // here, so the new controller writes its first pose at the next Evaluate.
    if (m_controllerPending) {
        m_controllerPending = false;
        m_controller = std::move(m_pendingController);
        ApplyController();
    }
}

// Gives a position that stays valid, since parameters are only appended here, or -1 for an unknown
// name. Callers can resolve a name once and then use NumberAt.
int Animator::ParameterIndex(std::string_view name) const {
    const Parameter* parameter = Find(name);
    return parameter == nullptr ? -1 : static_cast<int>(parameter - m_parameters.data());
}

// `index` is not checked: it must come from a successful ParameterIndex, so the -1 for an unknown
// name must be filtered out first.
float Animator::NumberAt(int index) const {
    const Parameter& parameter = m_parameters[static_cast<size_t>(index)];
    return parameter.type == AnimatorParameterType::Integer ? static_cast<float>(parameter.intValue)
                                                            : parameter.floatValue;
}

// The first declaration of a name wins; a later one warns and changes nothing. Appending may move
// the array, so pointers from Find or Lookup must not be held across a declaration.
void Animator::Declare(Parameter parameter) {
    if (parameter.name.empty()) {
        Log::Warning("Animator on '{0}': a parameter needs a name", Owner().Name());
        return;
    }
    if (Find(parameter.name) != nullptr) {
        Log::Warning("Animator on '{0}': parameter '{1}' is already declared", Owner().Name(),
                     parameter.name);
        return;
    }
    // The size before the append is the new element's position: with two parameters present, the
    // third gets index 2. This must precede the push, which also moves the name away.
    m_index[parameter.name] = m_parameters.size();
    m_parameters.push_back(std::move(parameter));
}

// The value is stored twice, as the current one and as the default that ResetParameters goes back
// to.
void Animator::AddFloat(std::string name, float defaultValue) {
    Declare({.name = std::move(name),
             .type = AnimatorParameterType::Float,
             .floatValue = defaultValue,
             .floatDefault = defaultValue});
}

void Animator::AddInteger(std::string name, int defaultValue) {
    Declare({.name = std::move(name),
             .type = AnimatorParameterType::Integer,
             .intValue = defaultValue,
             .intDefault = defaultValue});
}

void Animator::AddBool(std::string name, bool defaultValue) {
    Declare({.name = std::move(name),
             .type = AnimatorParameterType::Bool,
             .boolValue = defaultValue,
             .boolDefault = defaultValue});
}

void Animator::AddTrigger(std::string name) {
    Declare({.name = std::move(name), .type = AnimatorParameterType::Trigger});
}

std::vector<std::string> Animator::ParameterNames() const {
    std::vector<std::string> names;
    names.reserve(m_parameters.size());
    for (const Parameter& parameter : m_parameters) names.push_back(parameter.name);
    return names;
}

// The silent lookup, for callers to whom a missing name is a normal answer. Lookup adds the type
// check and the warning.
const Animator::Parameter* Animator::Find(std::string_view name) const {
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &m_parameters[found->second];
}

const Animator::Parameter* Animator::Lookup(std::string_view name, AnimatorParameterType type,
                                            const char* operation) const {
    const Parameter* parameter = Find(name);
    if (parameter != nullptr && parameter->type == type) return parameter;
    // One warning per name: these calls sit in per-frame code.
    if (m_warnedNames.insert(std::string(name)).second) {
        if (parameter == nullptr) {
            Log::Warning("Animator on '{0}': {1}: parameter '{2}' does not exist", Owner().Name(), operation,
                         name);
        } else {
            Log::Warning("Animator on '{0}': {1}: parameter '{2}' is a {3}, not a {4}", Owner().Name(),
                         operation, name, ToString(parameter->type), ToString(type));
        }
    }
    return nullptr;
}

Animator::Parameter* Animator::Lookup(std::string_view name, AnimatorParameterType type,
                                      const char* operation) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<Parameter*>(std::as_const(*this).Lookup(name, type, operation));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Float, "SetFloat"))
        parameter->floatValue = value;
}

// A missing or mistyped parameter reads as 0 here, just as the other getters fall back to 0 or
// false, so callers need no check of their own.
float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = Lookup(name, AnimatorParameterType::Float, "GetFloat");
    return parameter != nullptr ? parameter->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Integer, "SetInteger")) {
        parameter->intValue = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* parameter = Lookup(name, AnimatorParameterType::Integer, "GetInteger");
    return parameter != nullptr ? parameter->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Bool, "SetBool"))
        parameter->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Lookup(name, AnimatorParameterType::Bool, "GetBool");
    return parameter != nullptr && parameter->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        parameter->boolValue = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        parameter->boolValue = false;
    }
}

// Only looks: the trigger stays set, unlike with ConsumeTrigger.
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return parameter != nullptr && parameter->boolValue;
}

// Reads and clears in one step, so one SetTrigger is answered with true once and a second call
// gives false. Setting a trigger twice before it is consumed still counts as one.
bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    return parameter != nullptr && std::exchange(parameter->boolValue, false);
}

// Restores all three value fields whatever the type, which saves a switch on it. Playback is not
// touched.
void Animator::ResetParameters() {
    for (Parameter& parameter : m_parameters) {
        parameter.floatValue = parameter.floatDefault;
        parameter.intValue = parameter.intDefault;
        parameter.boolValue = parameter.boolDefault;
    }
}

}  // namespace engine
