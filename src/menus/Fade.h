#pragma once
// Fades the body's widget group from one alpha to another on real time.
#include <optional>

#include "engine/AnimationCurve.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Fade : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override;
    void SetToTo(Menu& menu) const override;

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

    // Sets the body's alpha; a menu without a body or alpha group is left alone.
    static void SetAlpha(Menu& menu, float alpha);

private:
    float _duration = 0.25f;
    float _fromAlpha = 0.0f;
    float _toAlpha = 1.0f;
    std::optional<engine::AnimationCurve> _curve;
};

}  // namespace VelmoraTools::Menus
