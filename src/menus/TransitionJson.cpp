/*
 * Reads and writes single members of transition assets, with one overload per value type. Apart
 * from the float reader, which leaves everything to the engine's ReadMember, the readers look the
 * member up, return early when it is missing, check its JSON type and assign last, so a throw
 * leaves the target as it was.
 */
#include "menus/TransitionJson.h"

#include <string>

namespace VelmoraTools::Menus::TransitionJson {

namespace {

// The result points into `json` and is valid only while that object stays alive and unchanged. A
// member that is present but null is still found, which lets the curve reader tell null from
// missing.
const engine::OrderedJson* Find(const engine::OrderedJson& json, const char* name) {
    const auto found = json.find(name);
    return found == json.end() ? nullptr : &*found;
}

// Inside a vector a missing axis is an error, unlike a missing member: {"x": 1} read as the
// Vector2 "FromPosition" fails with the path "FromPosition.y".
float Component(const engine::OrderedJson& vector, const char* owner, const char* axis) {
    const auto found = vector.find(axis);
    if (found == vector.end() || !found->is_number()) {
        throw engine::JsonMemberError(std::string(owner) + "." + axis, "must be a number");
    }
    return engine::json_detail::CheckedNumber<float>(*found, std::string(owner) + "." + axis);
}

void RequireVectorObject(const engine::OrderedJson& value, const char* name) {
    if (!value.is_object()) throw engine::JsonMemberError(name, "must be an object with x, y (and z)");
}

}  // namespace

void Read(const engine::OrderedJson& json, const char* name, float& value) {
    engine::json_detail::ReadMember(json, name, value);
}

void Read(const engine::OrderedJson& json, const char* name, int32_t& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    // A number written with a decimal point, such as 2.0, is a float to the JSON library and is
    // refused even though its value is whole.
    if (!member->is_number_integer()) throw engine::JsonMemberError(name, "must be an integer");
    value = engine::json_detail::CheckedNumber<int32_t>(*member, name);
}

void Read(const engine::OrderedJson& json, const char* name, bool& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    if (!member->is_boolean()) throw engine::JsonMemberError(name, "must be true or false");
    value = member->get<bool>();
}

void Read(const engine::OrderedJson& json, const char* name, std::string& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    if (!member->is_string()) throw engine::JsonMemberError(name, "must be a string");
    value = member->get<std::string>();
}

void Read(const engine::OrderedJson& json, const char* name, engine::Vector2& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    RequireVectorObject(*member, name);
    // Both components are built before the assignment, so a bad y does not leave a new x behind. A
    // z in the object is ignored.
    value = {Component(*member, name, "x"), Component(*member, name, "y")};
}

void Read(const engine::OrderedJson& json, const char* name, engine::Vector3& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    RequireVectorObject(*member, name);
    // All three axes are needed: an object with just x and y is refused here.
    value = {Component(*member, name, "x"), Component(*member, name, "y"), Component(*member, name, "z")};
}

void Read(const engine::OrderedJson& json, const char* name, std::optional<engine::AnimationCurve>& value) {
    const engine::OrderedJson* member = Find(json, name);
    if (member == nullptr) return;
    // An explicit null removes the current curve, while a missing member has already returned
    // above and keeps it.
    if (member->is_null()) {
        value.reset();
        return;
    }
    // Parsed into a local first, so a bad curve leaves the old one in place.
    engine::AnimationCurve curve;
    engine::json_detail::ReadMember(json, name, curve);
    value = std::move(curve);
}

engine::OrderedJson Write(const engine::Vector2& value) {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["x"] = value.x;
    json["y"] = value.y;
    return json;
}

engine::OrderedJson Write(const engine::Vector3& value) {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["x"] = value.x;
    json["y"] = value.y;
    json["z"] = value.z;
    return json;
}

engine::OrderedJson Write(const std::optional<engine::AnimationCurve>& value) {
    // The nullptr becomes a JSON null, which the curve reader turns back into an absent curve.
    if (!value) return nullptr;
    return engine::OrderedJson(*value);
}

}  // namespace VelmoraTools::Menus::TransitionJson
