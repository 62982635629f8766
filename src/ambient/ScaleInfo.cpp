/*
 * Turns a scale animation's curves into a scale vector and converts the asset to and from JSON.
 * Loading runs in layers: LoadFile fetches the text, LoadText parses it and FromJson fills the
 * members, each giving null when its part fails. ToJson and SaveFile go the other way and write
 * the mode in a form that ReadMode accepts.
 */
#include "ambient/ScaleInfo.h"

#include <filesystem>
#include <optional>

#include "engine/Log.h"

namespace freefall {

// The curves get t as it comes, without clamping. With SidesAndHeight, a curve A value of 1.2 and
// a curve B value of 0.8 give (1.2, 0.8, 1.2).
engine::Vector3 ScaleInfo::GetScale(float t) const {
    switch (_mode) {
        case EMode::Uniform: {
            const float a = _curveA.Evaluate(t);
            return {a, a, a};
        }
        case EMode::SidesAndHeight: {
            const float a = _curveA.Evaluate(t);
            return {a, _curveB.Evaluate(t), a};
        }
        case EMode::Ui:
            return {_curveA.Evaluate(t), _curveB.Evaluate(t), 1.0f};
    }
    // Reached by a mode outside the enum, which ReadMode lets through as a number.
    return engine::Vec3::One;
}

namespace {

// Names must match exactly, so "uniform" is refused, as are null and a fraction. It throws so that
// the catch in FromJson reports a bad mode like any other bad member.
ScaleInfo::EMode ReadMode(const engine::OrderedJson& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "Uniform") return ScaleInfo::EMode::Uniform;
        if (text == "SidesAndHeight") return ScaleInfo::EMode::SidesAndHeight;
        if (text == "Ui") return ScaleInfo::EMode::Ui;
    } else if (value.is_number_integer()) {
        // Numbers outside the three modes are kept: such an asset scales by one.
        return static_cast<ScaleInfo::EMode>(engine::json_detail::CheckedNumber<int>(value, "_mode"));
    }
    throw engine::JsonMemberError("_mode", "must be \"Uniform\", \"SidesAndHeight\", \"Ui\" or an integer");
}

const char* ModeName(ScaleInfo::EMode mode) {
    switch (mode) {
        case ScaleInfo::EMode::Uniform:
            return "Uniform";
        case ScaleInfo::EMode::SidesAndHeight:
            return "SidesAndHeight";
        case ScaleInfo::EMode::Ui:
            return "Ui";
    }
    // Null tells ToJson that the mode has no name and must be written as its number.
    return nullptr;
}

}  // namespace

std::shared_ptr<ScaleInfo> ScaleInfo::FromJson(const engine::OrderedJson& json, const std::string& name) {
    auto fail = [&name](const std::string& problem) -> std::shared_ptr<ScaleInfo> {
        engine::Log::Error("[ScaleInfo] {0}: {1}", name, problem);
        return nullptr;
    };
    if (!json.is_object()) return fail("the scale info must be a JSON object");
    auto info = std::make_shared<ScaleInfo>();
    info->SetName(name);
    try {
        // Only an absent mode keeps the default; one that is present must be valid.
        if (const auto mode = json.find("_mode"); mode != json.end()) info->_mode = ReadMode(*mode);
        engine::json_detail::ReadMember(json, "_curveA", info->_curveA);
        engine::json_detail::ReadMember(json, "_curveB", info->_curveB);
        engine::json_detail::ReadMember(json, "Delay", info->Delay);
        engine::json_detail::ReadMember(json, "Duration", info->Duration);
        engine::json_detail::ReadMember(json, "LoopCycle", info->LoopCycle);
    } catch (const engine::JsonMemberError& failure) {
        // The partly filled object is dropped here, so a caller gets a complete asset or null.
        return fail("member '" + failure.Path() + "': " + failure.Reason());
    }
    return info;
}

std::shared_ptr<ScaleInfo> ScaleInfo::LoadText(const std::string& text, const std::string& name) {
    engine::OrderedJson json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        engine::Log::Error("[ScaleInfo] {0}: {1}", name, error);
        return nullptr;
    }
    return FromJson(json, name);
}

std::shared_ptr<ScaleInfo> ScaleInfo::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::json_detail::ReadFileText(path);
    if (!text) return nullptr;
    std::shared_ptr<ScaleInfo> info = LoadText(*text, path);
    // The path served as the name while loading, so that errors show which file failed; now
    // "ambient/pulse.json" becomes "pulse".
    if (info) info->SetName(std::filesystem::path(path).stem().string());
    return info;
}

engine::OrderedJson ScaleInfo::ToJson(const ScaleInfo& info) {
    engine::OrderedJson json = engine::OrderedJson::object();
    if (const char* mode = ModeName(info._mode)) {
        json["_mode"] = mode;
    } else {
        json["_mode"] = static_cast<int>(info._mode);
    }
    json["_curveA"] = info._curveA;
    json["_curveB"] = info._curveB;
    json["Delay"] = info.Delay;
    json["Duration"] = info.Duration;
    json["LoopCycle"] = info.LoopCycle;
    return json;
}

bool ScaleInfo::SaveFile(const std::string& path, const ScaleInfo& info) {
    return engine::json_detail::WriteFileText(path,
                                              engine::json_detail::DumpText(ToJson(info), false) + "\n");
}

}  // namespace freefall
