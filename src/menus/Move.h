/*
 * Holds the settings of a slide and supplies them as tracks, while the base class does the playing
 * and sets the end poses. Setters change only the stored values; the tracks are built from them
 * each time they are asked for.
 */
#pragma once
// Slides the body's rectangle between two offsets given in units of the body's own
// width and height, on real time.
#include <optional>
#include <span>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "menus/JsonFields.h"
#include "menus/TimedTransition.h"

namespace VelmoraTools::Menus {

class Move : public TimedTransition {
public:
    BodyTracks Tracks() const override;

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

private:
    // One table of keys and member pointers serves both JSON directions, so a new setting needs an
    // entry there.
    static std::span<const JsonField<Move>> Fields();

    float _duration = 0.25f;
    std::optional<engine::AnimationCurve> _curve;
    // An x of -1 means an offset of -300 units for a body 300 units wide. With both defaults at
    // zero the body stays in place.
    engine::Vector2 _from{0.0f, 0.0f};
    engine::Vector2 _to{0.0f, 0.0f};
};

}  // namespace VelmoraTools::Menus
