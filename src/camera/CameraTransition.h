#pragma once
// An authored move of the camera rig from one named view to another: how long it
// takes, when the blind moment comes, and the curves of the travel and the turn.
//
// In JSON a transition is an object with the members below, each optional: curves as
// AnimationCurve JSON ({"keys": [...]}), `_offset` as an array of three numbers.
#include <string>

#include "camera/CameraView.h"
#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace freefall {

struct CameraTransition {
    static constexpr const char* DEFAULT_NAME = "Transition";

    std::string Name = DEFAULT_NAME;
    std::string _from;
    std::string _to;
    float _duration = 1.0f;
    // Fraction of the duration at which the camera looks away from the action.
    float _blindSpotPercent = 0.5f;
    // All over normalised time; their values are used unclamped, so they may overshoot.
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _lookCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 _offset{0.0f};
    engine::AnimationCurve _offsetCurve;

    bool Match(const CameraView& from, const CameraView& to) const {
        return _from == from.Name && _to == to.Name;
    }
};

void to_json(engine::OrderedJson& json, const CameraTransition& transition);
// Throws JsonMemberError naming the member, as every reader does inside FromJson.
void from_json(const engine::OrderedJson& json, CameraTransition& transition);

}  // namespace freefall
