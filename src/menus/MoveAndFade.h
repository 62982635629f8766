#pragma once
// Slides and fades the body together, each track with its own delay, on real time.
// Our rectangles are flat, so there is no depth to reset beside the position.
#include "menus/MoveFadeProperties.h"
#include "menus/TimedTransition.h"

namespace VelmoraTools::Menus {

class MoveAndFade : public TimedTransition {
public:
    BodyTracks Tracks() const override;

    const char* TypeName() const override { return "MoveAndFade"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    const Menus::MoveFadeProperties& MoveFadeProperties() const { return _moveFadeProperties; }
    void SetMoveFadeProperties(const Menus::MoveFadeProperties& properties) {
        _moveFadeProperties = properties;
    }

private:
    Menus::MoveFadeProperties _moveFadeProperties;
};

}  // namespace VelmoraTools::Menus
