#pragma once
// Reading and writing the members of transition assets. Vectors are objects
// {"x":..,"y":..[,"z":..]}; an absent easing curve is null. Readers throw
// engine::JsonMemberError naming the member, as engine/Json.h expects; a missing
// member keeps its current value.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace VelmoraTools::Menus::TransitionJson {

void Read(const engine::OrderedJson& json, const char* name, float& value);
void Read(const engine::OrderedJson& json, const char* name, int32_t& value);
void Read(const engine::OrderedJson& json, const char* name, bool& value);
void Read(const engine::OrderedJson& json, const char* name, std::string& value);
void Read(const engine::OrderedJson& json, const char* name, engine::Vector2& value);
void Read(const engine::OrderedJson& json, const char* name, engine::Vector3& value);
void Read(const engine::OrderedJson& json, const char* name, std::optional<engine::AnimationCurve>& value);

engine::OrderedJson Write(const engine::Vector2& value);
engine::OrderedJson Write(const engine::Vector3& value);
engine::OrderedJson Write(const std::optional<engine::AnimationCurve>& value);

}  // namespace VelmoraTools::Menus::TransitionJson
