/*
 * Turns the authored fade into a single alpha track and lists its members for JSON. Writing and
 * reading share that list, so a member added there is covered by both.
 */
#include "menus/Fade.h"

#include <array>

namespace VelmoraTools::Menus {

BodyTracks Fade::Tracks() const {
    BodyTracks tracks;
    tracks.duration = _duration;
    // Clamping keeps an overshooting curve between the two alphas: fading 0 to 1, a curve value of
    // 1.2 still gives 1.
    tracks.alpha = engine::CurveTrack<float>{
        .from = _fromAlpha, .to = _toAlpha, .duration = _duration, .curve = _curve, .clamped = true};
    return tracks;
}

std::span<const JsonField<Fade>> Fade::Fields() {
    // Static, because the returned span only points at the array.
    static const std::array<JsonField<Fade>, 4> fields = {{{"_duration", &Fade::_duration},
                                                           {"_fromAlpha", &Fade::_fromAlpha},
                                                           {"_toAlpha", &Fade::_toAlpha},
                                                           {"_curve", &Fade::_curve}}};
    return fields;
}

void Fade::WriteJson(engine::OrderedJson& json) const {
    WriteFields(json, *this, Fields());
}

void Fade::ReadJson(const engine::OrderedJson& json) {
    ReadFields(json, *this, Fields());
}

}  // namespace VelmoraTools::Menus
