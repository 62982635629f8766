/*
 * Describes a slide as a single position track and maps its four settings to JSON through one
 * table, so writing and reading share the same keys.
 */
#include "menus/Move.h"

#include <array>

namespace VelmoraTools::Menus {

BodyTracks Move::Tracks() const {
    BodyTracks tracks;
    tracks.duration = _duration;
    // The track fills the whole duration without a delay; alpha and scale get no track.
    tracks.position =
        engine::CurveTrack<engine::Vector2>{.from = _from, .to = _to, .duration = _duration, .curve = _curve};
    return tracks;
}

std::span<const JsonField<Move>> Move::Fields() {
    // Static storage keeps the returned span valid after the call.
    static const std::array<JsonField<Move>, 4> fields = {{{"_duration", &Move::_duration},
                                                           {"_curve", &Move::_curve},
                                                           {"_from", &Move::_from},
                                                           {"_to", &Move::_to}}};
    return fields;
}

void Move::WriteJson(engine::OrderedJson& json) const {
    WriteFields(json, *this, Fields());
}

void Move::ReadJson(const engine::OrderedJson& json) {
    ReadFields(json, *this, Fields());
}

}  // namespace VelmoraTools::Menus
