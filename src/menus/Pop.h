#pragma once
// Fades and scales the body together, each track with its own delay, on real time.
// With a curve that overshoots 1 the scale bounces past its end while the alpha stays
// within its bounds.
#include "menus/PopProperties.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Pop : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override;
    void SetToTo(Menu& menu) const override;

    const char* TypeName() const override { return "Pop"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    const Menus::PopProperties& PopProperties() const { return _popProperties; }
    void SetPopProperties(const Menus::PopProperties& properties) { _popProperties = properties; }

private:
    Menus::PopProperties _popProperties;
};

}  // namespace VelmoraTools::Menus
