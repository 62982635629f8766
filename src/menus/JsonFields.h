#pragma once
// The authored members of a transition (or of one of its records) listed once, by JSON
// name and member pointer, so that writing and reading follow the same list: members
// are written in list order and read back by name (a missing member keeps its value).
#include <optional>
#include <span>
#include <variant>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "menus/TransitionJson.h"

namespace VelmoraTools::Menus {

template <class Owner>
struct JsonField {
    using Member = std::variant<float Owner::*, engine::Vector2 Owner::*, engine::Vector3 Owner::*,
                                std::optional<engine::AnimationCurve> Owner::*>;
    const char* name;
    Member member;
};

namespace json_fields_detail {
inline engine::OrderedJson Write(float value) {
    return value;
}
using TransitionJson::Write;
}  // namespace json_fields_detail

template <class Owner>
void WriteFields(engine::OrderedJson& json, const Owner& owner, std::span<const JsonField<Owner>> fields) {
    for (const JsonField<Owner>& field : fields) {
        std::visit([&](auto member) { json[field.name] = json_fields_detail::Write(owner.*member); },
                   field.member);
    }
}

// Throws engine::JsonMemberError naming the member, as TransitionJson's readers do.
template <class Owner>
void ReadFields(const engine::OrderedJson& json, Owner& owner, std::span<const JsonField<Owner>> fields) {
    for (const JsonField<Owner>& field : fields) {
        std::visit([&](auto member) { TransitionJson::Read(json, field.name, owner.*member); }, field.member);
    }
}

}  // namespace VelmoraTools::Menus
