#pragma once
// How to go from one virtual camera to the next: a style and a duration, or a curve
// over normalised time (0..1 in, the blend weight out; values past 0..1 overshoot).
//
// JSON: {"style": "EaseInOut", "duration": 2, "curve": {"keys": [...]}}, every member
// optional (the defaults below); the style is one of Cut, Linear, EaseInOut, EaseIn,
// EaseOut, Custom, and the curve is read as AnimationCurve reads it.
#include <utility>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/camera/CameraBlendStyle.h"

namespace engine {

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 2.0f;  // seconds
    AnimationCurve curve;   // read with the Custom style only

    static CameraBlendDefinition Cut() { return {CameraBlendStyle::Cut, 0.0f, {}}; }
    static CameraBlendDefinition Make(CameraBlendStyle style, float duration) {
        return {style, duration, {}};
    }
    static CameraBlendDefinition FromCurve(AnimationCurve curve, float duration) {
        return {CameraBlendStyle::Custom, duration, std::move(curve)};
    }

    // A cut, or a duration that leaves nothing to blend over.
    bool IsCut() const { return style == CameraBlendStyle::Cut || !(duration > 0.0f); }
    // A custom style without keys has nothing to follow: it blends linearly instead.
    bool HasMissingCurve() const { return style == CameraBlendStyle::Custom && curve.Length() == 0; }
    // The blend weight at `progress` (elapsed ÷ duration, clamped to 0..1).
    float Weight(float progress) const;
};

void to_json(OrderedJson& json, const CameraBlendDefinition& blend);
void from_json(const OrderedJson& json, CameraBlendDefinition& blend);

}  // namespace engine
