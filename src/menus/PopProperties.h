#pragma once
// Authored tracks of a Pop: a fade and a scale, each with its own delay, duration
// and curve.
#include <algorithm>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

namespace VelmoraTools::Menus {

struct PopProperties {
    float FromAlpha = 0.0f;
    float ToAlpha = 1.0f;
    float FadeDelay = 0.0f;
    float FadeDuration = 0.25f;
    std::optional<engine::AnimationCurve> FadeCurve;
    float ScaleDelay = 0.0f;
    float ScaleDuration = 0.25f;
    std::optional<engine::AnimationCurve> ScaleCurve;
    engine::Vector3 FromScale{0.0f, 0.0f, 0.0f};
    engine::Vector3 ToScale{1.0f, 1.0f, 1.0f};

    float TotalDuration() const { return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration); }
};

}  // namespace VelmoraTools::Menus
