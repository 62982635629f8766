#pragma once
// Scales the body between two local scales on real time.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Scale : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override;
    void SetToTo(Menu& menu) const override;

    const char* TypeName() const override { return "Scale"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    const std::optional<engine::AnimationCurve>& Curve() const { return _curve; }
    void SetCurve(std::optional<engine::AnimationCurve> curve) { _curve = std::move(curve); }
    const engine::Vector3& From() const { return _from; }
    void SetFrom(const engine::Vector3& scale) { _from = scale; }
    const engine::Vector3& To() const { return _to; }
    void SetTo(const engine::Vector3& scale) { _to = scale; }

    // Sets the local scale of the body's object; a menu without a body is left alone.
    static void SetLocalScale(Menu& menu, const engine::Vector3& scale);

private:
    float _duration = 0.25f;
    std::optional<engine::AnimationCurve> _curve;
    engine::Vector3 _from{0.0f, 0.0f, 0.0f};
    engine::Vector3 _to{0.0f, 0.0f, 0.0f};
};

}  // namespace VelmoraTools::Menus
