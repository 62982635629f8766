#pragma once
// Sets one parameter of the menu's animator (a float, an integer, a bool, or fires a
// trigger) and then waits like Wait: the animation itself is authored, the menu only
// waits the fixed duration of scaled game time.
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Animator : public Transition {
public:
    enum class ParameterTypes : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override { StopRunning(menu); }
    void SetToTo(Menu& menu) const override { StopRunning(menu); }

    const char* TypeName() const override { return "Animator"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    ParameterTypes ParameterType() const { return parameterType; }
    void SetParameterType(ParameterTypes type) { parameterType = type; }
    const std::string& ParameterName() const { return parameterName; }
    void SetParameterName(std::string name) { parameterName = std::move(name); }
    float ParameterValueFloat() const { return parameterValueFloat; }
    void SetParameterValueFloat(float value) { parameterValueFloat = value; }
    int32_t ParameterValueInt() const { return parameterValueInt; }
    void SetParameterValueInt(int32_t value) { parameterValueInt = value; }
    bool ParameterValueBool() const { return parameterValueBool; }
    void SetParameterValueBool(bool value) { parameterValueBool = value; }

private:
    void SetParameter(Menu& menu) const;

    float duration = 0.25f;
    ParameterTypes parameterType = ParameterTypes::Trigger;
    std::string parameterName;
    float parameterValueFloat = 0.0f;
    int32_t parameterValueInt = 0;
    bool parameterValueBool = true;
};

}  // namespace VelmoraTools::Menus
