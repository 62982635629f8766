/*
 * Turns transition assets into JSON and back. Loading goes from LoadFile through LoadText to
 * FromJson, which creates an object by its "type" string and lets that object read its own members
 * from the same JSON. Saving runs the other way, from SaveFile through ToJsonText to ToJson.
 */
#include "menus/TransitionAsset.h"

#include <optional>

#include "engine/Log.h"
#include "menus/Animator.h"
#include "menus/Fade.h"
#include "menus/Move.h"
#include "menus/MoveAndFade.h"
#include "menus/Pop.h"
#include "menus/Scale.h"
#include "menus/Wait.h"

namespace VelmoraTools::Menus {

// The comparison is exact, so "fade" gives null. Each string has to equal what the class returns
// from TypeName, since ToJson writes that value. A new type needs a branch here and its name in
// the error text of FromJson.
std::shared_ptr<Transition> TransitionAsset::Create(const std::string& type) {
    if (type == "Fade") return std::make_shared<Fade>();
    if (type == "Move") return std::make_shared<Move>();
    if (type == "MoveAndFade") return std::make_shared<MoveAndFade>();
    if (type == "Pop") return std::make_shared<Pop>();
    if (type == "Scale") return std::make_shared<Scale>();
    if (type == "Wait") return std::make_shared<Wait>();
    if (type == "Animator") return std::make_shared<Animator>();
    return nullptr;
}

std::shared_ptr<Transition> TransitionAsset::FromJson(const engine::OrderedJson& json,
                                                      const std::string& source) {
    auto fail = [&source](const std::string& problem) -> std::shared_ptr<Transition> {
        engine::Log::Error("[TransitionAsset] {0}: {1}", source, problem);
        return nullptr;
    };
    if (!json.is_object()) return fail("the transition must be a JSON object");
    const auto type = json.find("type");
    // The end test comes first so that a missing member is not dereferenced, and the string test
    // makes the get calls below valid.
    if (type == json.end() || !type->is_string()) return fail("member 'type' must be a string");
    std::shared_ptr<Transition> transition = Create(type->get<std::string>());
    if (!transition) {
        return fail("'type' must be Fade, Move, MoveAndFade, Pop, Scale, Wait or Animator, not '" +
                    type->get<std::string>() + "'");
    }
    // ReadJson may have set some members before it throws; returning null drops that half-filled
    // object. Exceptions of other types are not caught here and reach the caller.
    try {
        transition->ReadJson(json);
    } catch (const engine::JsonMemberError& failure) {
        return fail("member '" + failure.Path() + "': " + failure.Reason());
    }
    return transition;
}

std::shared_ptr<const Transition> TransitionAsset::LoadText(const std::string& text,
                                                            const std::string& source) {
    engine::OrderedJson json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        engine::Log::Error("[TransitionAsset] {0}: {1}", source, error);
        return nullptr;
    }
    return FromJson(json, source);
}

std::shared_ptr<const Transition> TransitionAsset::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::json_detail::ReadFileText(path);
    if (!text) return nullptr;
    return LoadText(*text, path);
}

engine::OrderedJson TransitionAsset::ToJson(const Transition& transition) {
    engine::OrderedJson json = engine::OrderedJson::object();
    // Set before the variant adds its members so that "type" comes first: a Wait with its default
    // gives {"type": "Wait", "duration": 0.25}.
    json["type"] = transition.TypeName();
    transition.WriteJson(json);
    return json;
}

std::string TransitionAsset::ToJsonText(const Transition& transition) {
    return engine::json_detail::DumpText(ToJson(transition), false);
}

bool TransitionAsset::SaveFile(const std::string& path, const Transition& transition) {
    return engine::json_detail::WriteFileText(path, ToJsonText(transition) + "\n");
}

}  // namespace VelmoraTools::Menus
