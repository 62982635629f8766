/*
 * Holds a fade as plain data: a length, two alpha ends and an optional curve. Tracks describes the
 * animation from the current values, and the base class plays it.
 */
#pragma once
// Fades the body's widget group from one alpha to another on real time.
#include <optional>
#include <span>

#include "engine/AnimationCurve.h"
#include "menus/JsonFields.h"
#include "menus/TimedTransition.h"

namespace VelmoraTools::Menus {

class Fade : public TimedTransition {
public:
    BodyTracks Tracks() const override;

    const char* TypeName() const override { return "Fade"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    float FromAlpha() const { return _fromAlpha; }
    void SetFromAlpha(float alpha) { _fromAlpha = alpha; }
    float ToAlpha() const { return _toAlpha; }
    void SetToAlpha(float alpha) { _toAlpha = alpha; }
    const std::optional<engine::AnimationCurve>& Curve() const { return _curve; }
    void SetCurve(std::optional<engine::AnimationCurve> curve) { _curve = std::move(curve); }

private:
    // The member pointers are formed inside the class, so the JSON helpers can reach private
    // members without being friends.
    static std::span<const JsonField<Fade>> Fields();

    // The defaults describe an appearance, from transparent to opaque in a quarter of a second; a
    // fade out needs both alphas swapped.
    float _duration = 0.25f;
    float _fromAlpha = 0.0f;
    float _toAlpha = 1.0f;
    std::optional<engine::AnimationCurve> _curve;
};

}  // namespace VelmoraTools::Menus
