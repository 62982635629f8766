#pragma once
// Slides and fades the body together, each track with its own delay, on real time.
#include "menus/MoveFadeProperties.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class MoveAndFade : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override;
    void SetToTo(Menu& menu) const override;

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
