#pragma once
// Named animation parameters that game code sets and procedural animation code
// reads (no clips or state graphs here). Parameters are declared by content with
// their type and default; a name that was never declared, or used with the wrong
// type, logs one warning per name and reads the type's default. Triggers stay set
// until the reading code consumes them or they are reset.
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorParameterType.h"

namespace engine {

class Animator : public Component {
public:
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

private:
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

    std::vector<Parameter> m_parameters;
    std::unordered_map<std::string, size_t> m_index;
    mutable std::set<std::string, std::less<>> m_warnedNames;
};

}  // namespace engine
