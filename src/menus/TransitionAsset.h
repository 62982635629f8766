#pragma once
// Transitions as JSON data assets: {"type": "Fade", "_duration": 0.25, ...}, with
// "type" one of Fade, Move, MoveAndFade, Pop, Scale, Wait, Animator and the variant's
// members after it. Members left out keep their defaults.
//
// A missing or bad file logs one error line naming the file and the problem and gives
// null: nothing half-read is handed out.
#include <memory>
#include <string>

#include "engine/Json.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class TransitionAsset {
public:
    static std::shared_ptr<const Transition> LoadFile(const std::string& path);
    // `source` names the text in the error line.
    static std::shared_ptr<const Transition> LoadText(const std::string& text, const std::string& source);
    static std::shared_ptr<Transition> FromJson(const engine::OrderedJson& json, const std::string& source);

    static engine::OrderedJson ToJson(const Transition& transition);
    static std::string ToJsonText(const Transition& transition);
    // Written atomically; false (and logged) when the file cannot be written.
    static bool SaveFile(const std::string& path, const Transition& transition);

    // A fresh transition of that type with its defaults, or null.
    static std::shared_ptr<Transition> Create(const std::string& type);
};

}  // namespace VelmoraTools::Menus
