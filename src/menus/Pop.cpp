/*
 * Builds an alpha track and a scale track from one record of settings and stores that record under
 * a single JSON key. Both tracks are timed from the same start, each after its own delay.
 */
#include "menus/Pop.h"

#include "menus/TrackedRecordJson.h"

namespace VelmoraTools::Menus {

BodyTracks Pop::Tracks() const {
    const Menus::PopProperties& p = _popProperties;
    BodyTracks tracks;
    // Covers the track that ends last: a scale with delay 0.5 and duration 0.25 gives 0.75, even
    // if the fade ends at 0.25.
    tracks.duration = p.TotalDuration();
    tracks.alpha = engine::CurveTrack<float>{.from = p.FromAlpha,
                                             .to = p.ToAlpha,
                                             .delay = p.FadeDelay,
                                             .duration = p.FadeDuration,
                                             .curve = p.FadeCurve,
                                             .clamped = true};
    // Left unclamped, unlike alpha, so that an overshooting curve can enlarge the body beyond
    // `ToScale` for a moment.
    tracks.scale = engine::CurveTrack<engine::Vector3>{.from = p.FromScale,
                                                       .to = p.ToScale,
                                                       .delay = p.ScaleDelay,
                                                       .duration = p.ScaleDuration,
                                                       .curve = p.ScaleCurve};
    return tracks;
}

void Pop::WriteJson(engine::OrderedJson& json) const {
    json["_popProperties"] = TransitionJson::Write(_popProperties);
}

void Pop::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_popProperties", _popProperties);
}

}  // namespace VelmoraTools::Menus
