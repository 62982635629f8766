#pragma once
// Fades and scales the body together, each track with its own delay, on real time.
// With a curve that overshoots 1 the scale bounces past its end while the alpha stays
// within its bounds.
#include "menus/PopProperties.h"
#include "menus/TimedTransition.h"

namespace VelmoraTools::Menus {

class Pop : public TimedTransition {
public:
    BodyTracks Tracks() const override;

    const char* TypeName() const override { return "Pop"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    const Menus::PopProperties& PopProperties() const { return _popProperties; }
    void SetPopProperties(const Menus::PopProperties& properties) { _popProperties = properties; }

private:
    Menus::PopProperties _popProperties;
};

}  // namespace VelmoraTools::Menus
