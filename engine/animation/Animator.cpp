#include "engine/animation/Animator.h"

#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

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
    m_index[parameter.name] = m_parameters.size();
    m_parameters.push_back(std::move(parameter));
}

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

const Animator::Parameter* Animator::Find(std::string_view name) const {
    auto found = m_index.find(std::string(name));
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
    return const_cast<Parameter*>(std::as_const(*this).Lookup(name, type, operation));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* parameter = Lookup(name, AnimatorParameterType::Float, "SetFloat"))
        parameter->floatValue = value;
}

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

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return parameter != nullptr && parameter->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* parameter = Lookup(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    return parameter != nullptr && std::exchange(parameter->boolValue, false);
}

void Animator::ResetParameters() {
    for (Parameter& parameter : m_parameters) {
        parameter.floatValue = parameter.floatDefault;
        parameter.intValue = parameter.intDefault;
        parameter.boolValue = parameter.boolDefault;
    }
}

}  // namespace engine
