/*
 * Sets one parameter on an animator found at or below the menu's object, then hands a timed wait
 * to the transition runner, so the menu's timing depends on the authored duration and not on the
 * animation's real length. The JSON methods store all three values whatever the type, so switching
 * the type loses none of them.
 */
#include "menus/Animator.h"

#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"
#include "menus/Menu.h"
#include "menus/TransitionJson.h"
#include "menus/Wait.h"

namespace VelmoraTools::Menus {

// Only the value matching the parameter type is used; a trigger needs just the name. Without an
// animator nothing is set, yet Play still starts the wait.
void Animator::SetParameter(Menu& menu) const {
    engine::Animator* animator = menu.Owner().GetComponentInChildren<engine::Animator>(false);
    if (animator == nullptr) return;
    switch (parameterType) {
        case ParameterTypes::Float:
            animator->SetFloat(parameterName, parameterValueFloat);
            break;
        case ParameterTypes::Int:
            animator->SetInteger(parameterName, parameterValueInt);
            break;
        case ParameterTypes::Bool:
            animator->SetBool(parameterName, parameterValueBool);
            break;
        case ParameterTypes::Trigger:
            animator->SetTrigger(parameterName);
            break;
    }
}

void Animator::Play(Menu& menu, Callback callback) const {
    SetParameter(menu);
    Run(menu, Wait::Waiting(&menu, duration, callback), callback);
}

void Animator::WriteJson(engine::OrderedJson& json) const {
    json["duration"] = duration;
    // Stored as its number, so Trigger is written as 3; renumbering the enum would change the
    // meaning of saved data.
    json["parameterType"] = static_cast<int32_t>(parameterType);
    json["parameterName"] = parameterName;
    json["parameterValueFloat"] = parameterValueFloat;
    json["parameterValueInt"] = parameterValueInt;
    json["parameterValueBool"] = parameterValueBool;
}

void Animator::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "duration", duration);
    // Starts from the current type, so a missing member keeps it.
    int32_t type = static_cast<int32_t>(parameterType);
    TransitionJson::Read(json, "parameterType", type);
    // Checked before the cast, so 4 or -1 throws and leaves the type unchanged, though the
    // duration has already been read by then.
    if (type < static_cast<int32_t>(ParameterTypes::Float) ||
        type > static_cast<int32_t>(ParameterTypes::Trigger)) {
        throw engine::JsonMemberError("parameterType", "must be 0 (Float), 1 (Int), 2 (Bool) or 3 (Trigger)");
    }
    parameterType = static_cast<ParameterTypes>(type);
    TransitionJson::Read(json, "parameterName", parameterName);
    TransitionJson::Read(json, "parameterValueFloat", parameterValueFloat);
    TransitionJson::Read(json, "parameterValueInt", parameterValueInt);
    TransitionJson::Read(json, "parameterValueBool", parameterValueBool);
}

}  // namespace VelmoraTools::Menus
