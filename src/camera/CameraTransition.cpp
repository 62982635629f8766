/*
 * Converts a camera transition to and from JSON, with both directions using the same member names.
 * Reading fills a fresh transition and hands it over only once every member has been accepted, so
 * an exception leaves the caller's object as it was.
 */
#include "camera/CameraTransition.h"

namespace freefall {

namespace {

// An absent member leaves `out` at its present value; anything but exactly three numbers throws,
// and `out` is written only after all three are read.
void ReadVector(const engine::OrderedJson& json, const char* name, engine::Vector3& out) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (!found->is_array() || found->size() != 3) {
        throw engine::JsonMemberError(name, "must be an array of three numbers");
    }
    engine::Vector3 read;
    for (size_t i = 0; i < 3; ++i) {
        const engine::OrderedJson& item = (*found)[i];
        if (!item.is_number()) throw engine::JsonMemberError(name, "must be an array of three numbers");
        read[static_cast<int>(i)] = engine::json_detail::CheckedNumber<float>(item, name);
    }
    out = read;
}

}  // namespace

void to_json(engine::OrderedJson& json, const CameraTransition& transition) {
    json = engine::OrderedJson::object();
    json["Name"] = transition.Name;
    json["_from"] = transition._from;
    json["_to"] = transition._to;
    json["_duration"] = transition._duration;
    json["_blindSpotPercent"] = transition._blindSpotPercent;
    json["_moveCurve"] = transition._moveCurve;
    json["_lookCurve"] = transition._lookCurve;
    json["_offset"] =
        engine::OrderedJson::array({transition._offset.x, transition._offset.y, transition._offset.z});
    json["_offsetCurve"] = transition._offsetCurve;
}

void from_json(const engine::OrderedJson& json, CameraTransition& transition) {
    if (!json.is_object()) engine::json_detail::ThrowNotAnObject(json.type_name());
    // Starting from the defaults means absent members do not keep the old values of `transition`:
    // an object with just `_from` and `_to` yields a duration of 1 and a blind spot at 0.5.
    CameraTransition read;
    engine::json_detail::ReadMember(json, "Name", read.Name);
    engine::json_detail::ReadMember(json, "_from", read._from);
    engine::json_detail::ReadMember(json, "_to", read._to);
    engine::json_detail::ReadMember(json, "_duration", read._duration);
    engine::json_detail::ReadMember(json, "_blindSpotPercent", read._blindSpotPercent);
    engine::json_detail::ReadMember(json, "_moveCurve", read._moveCurve);
    engine::json_detail::ReadMember(json, "_lookCurve", read._lookCurve);
    ReadVector(json, "_offset", read._offset);
    engine::json_detail::ReadMember(json, "_offsetCurve", read._offsetCurve);
    transition = std::move(read);
}

}  // namespace freefall
