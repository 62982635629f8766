#pragma once
// Slides the body's rectangle between two offsets given in units of the body's own
// width and height, on real time.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Move : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override;
    void SetToTo(Menu& menu) const override;

    const char* TypeName() const override { return "Move"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    const std::optional<engine::AnimationCurve>& Curve() const { return _curve; }
    void SetCurve(std::optional<engine::AnimationCurve> curve) { _curve = std::move(curve); }
    const engine::Vector2& From() const { return _from; }
    void SetFrom(const engine::Vector2& offset) { _from = offset; }
    const engine::Vector2& To() const { return _to; }
    void SetTo(const engine::Vector2& offset) { _to = offset; }

    // The body's current width and height (zero without a body rectangle).
    static engine::Vector2 BodySize(Menu& menu);
    static void SetAnchoredPosition(Menu& menu, const engine::Vector2& position);

private:
    float _duration = 0.25f;
    std::optional<engine::AnimationCurve> _curve;
    engine::Vector2 _from{0.0f, 0.0f};
    engine::Vector2 _to{0.0f, 0.0f};
};

}  // namespace VelmoraTools::Menus
