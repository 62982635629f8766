/*
 * Holds the duration, curve and two end scales of a scaling, from which the base class gets its
 * tracks for playing and for setting either pose. Changing a setting affects tracks built
 * afterwards, not a playback that already has its own.
 */
#pragma once
// Scales the body between two local scales on real time.
#include <optional>
#include <span>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "menus/JsonFields.h"
#include "menus/TimedTransition.h"

namespace VelmoraTools::Menus {

class Scale : public TimedTransition {
public:
    BodyTracks Tracks() const override;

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

private:
    // Lists the private members by JSON key; a setting left out of it would be neither saved nor
    // loaded.
    static std::span<const JsonField<Scale>> Fields();

    float _duration = 0.25f;
    std::optional<engine::AnimationCurve> _curve;
    // Both ends default to zero, which is no neutral scale: unless `_to` is set, the body ends
    // with no size. A value of 1 on each axis is the unscaled size.
    engine::Vector3 _from{0.0f, 0.0f, 0.0f};
    engine::Vector3 _to{0.0f, 0.0f, 0.0f};
};

}  // namespace VelmoraTools::Menus
