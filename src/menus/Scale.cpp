/*
 * Describes a scaling as a single track between two scales, and uses one field table for both
 * writing and reading its JSON.
 */
#include "menus/Scale.h"

#include <array>

namespace VelmoraTools::Menus {

BodyTracks Scale::Tracks() const {
    BodyTracks tracks;
    tracks.duration = _duration;
    // The track spans the whole duration without a delay, and neither position nor alpha is
    // animated.
    tracks.scale =
        engine::CurveTrack<engine::Vector3>{.from = _from, .to = _to, .duration = _duration, .curve = _curve};
    return tracks;
}

std::span<const JsonField<Scale>> Scale::Fields() {
    // Built on the first call and kept for the program's life, so the returned span never dangles.
    static const std::array<JsonField<Scale>, 4> fields = {{{"_duration", &Scale::_duration},
                                                            {"_curve", &Scale::_curve},
                                                            {"_from", &Scale::_from},
                                                            {"_to", &Scale::_to}}};
    return fields;
}

void Scale::WriteJson(engine::OrderedJson& json) const {
    WriteFields(json, *this, Fields());
}

void Scale::ReadJson(const engine::OrderedJson& json) {
    ReadFields(json, *this, Fields());
}

}  // namespace VelmoraTools::Menus
