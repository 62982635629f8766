#pragma once
// Authored tracks of a MoveAndFade: a fade and a move, each with its own delay,
// duration and curve. Positions are in units of the body's width and height.
#include <algorithm>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

namespace VelmoraTools::Menus {

struct MoveFadeProperties {
    float FromAlpha = 0.0f;
    float ToAlpha = 1.0f;
    float FadeDelay = 0.0f;
    float FadeDuration = 0.25f;
    std::optional<engine::AnimationCurve> FadeCurve;
    float MoveDelay = 0.0f;
    float MoveDuration = 0.25f;
    std::optional<engine::AnimationCurve> MoveCurve;
    engine::Vector2 FromPosition{0.0f, 0.0f};
    engine::Vector2 ToPosition{0.0f, 0.0f};

    float TotalDuration() const { return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration); }
};

}  // namespace VelmoraTools::Menus
