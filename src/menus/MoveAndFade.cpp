/*
 * Turns one record of settings into an alpha track and a position track that share a clock but
 * have separate delays. The same record is stored as a single nested JSON value.
 */
#include "menus/MoveAndFade.h"

#include "menus/TrackedRecordJson.h"

namespace VelmoraTools::Menus {

BodyTracks MoveAndFade::Tracks() const {
    const Menus::MoveFadeProperties& p = _moveFadeProperties;
    BodyTracks tracks;
    // The later end decides: a fade with delay 0.1 and duration 0.25 ends at 0.35, so a move
    // ending at 0.25 does not cut it short.
    tracks.duration = p.TotalDuration();
    // Only alpha asks for clamping; the position track does not, so its curve may carry the body
    // past the target.
    tracks.alpha = engine::CurveTrack<float>{.from = p.FromAlpha,
                                             .to = p.ToAlpha,
                                             .delay = p.FadeDelay,
                                             .duration = p.FadeDuration,
                                             .curve = p.FadeCurve,
                                             .clamped = true};
    tracks.position = engine::CurveTrack<engine::Vector2>{.from = p.FromPosition,
                                                          .to = p.ToPosition,
                                                          .delay = p.MoveDelay,
                                                          .duration = p.MoveDuration,
                                                          .curve = p.MoveCurve};
    return tracks;
}

void MoveAndFade::WriteJson(engine::OrderedJson& json) const {
    json["_moveFadeProperties"] = TransitionJson::Write(_moveFadeProperties);
}

void MoveAndFade::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_moveFadeProperties", _moveFadeProperties);
}

}  // namespace VelmoraTools::Menus
