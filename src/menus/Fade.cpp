#include "menus/Fade.h"

#include "menus/Body.h"
#include "menus/Menu.h"
#include "menus/TimedPlayback.h"
#include "menus/TransitionJson.h"
#include "menus/TransitionTrack.h"

namespace VelmoraTools::Menus {

namespace {

class FadePlayback : public TimedPlayback {
public:
    explicit FadePlayback(const Fade& fade)
        : m_duration(fade.Duration()),
          m_from(fade.FromAlpha()),
          m_to(fade.ToAlpha()),
          m_curve(fade.Curve()) {}

    double Duration() const override { return m_duration; }
    void Begin(Menu& menu) override { Fade::SetAlpha(menu, m_from); }
    void Apply(Menu& menu, double elapsed) override {
        const float t = static_cast<float>(elapsed / m_duration);
        Fade::SetAlpha(menu, TransitionTrack::Alpha(m_from, m_to, TransitionTrack::Factor(m_curve, t)));
    }
    void End(Menu& menu) override { Fade::SetAlpha(menu, m_to); }

private:
    double m_duration;
    float m_from;
    float m_to;
    std::optional<engine::AnimationCurve> m_curve;
};

}  // namespace

void Fade::SetAlpha(Menu& menu, float alpha) {
    Menus::Body* body = menu.Body();
    engine::WidgetGroup* group = body != nullptr ? body->AlphaGroup() : nullptr;
    if (group != nullptr) group->SetAlpha(alpha);
}

void Fade::Play(Menu& menu, Callback callback) const {
    Run(menu, TimedPlayback::Playing(&menu, std::make_shared<FadePlayback>(*this), callback), callback);
}

void Fade::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    SetAlpha(menu, _fromAlpha);
}

void Fade::SetToTo(Menu& menu) const {
    StopRunning(menu);
    SetAlpha(menu, _toAlpha);
}

void Fade::WriteJson(engine::OrderedJson& json) const {
    json["_duration"] = _duration;
    json["_fromAlpha"] = _fromAlpha;
    json["_toAlpha"] = _toAlpha;
    json["_curve"] = TransitionJson::Write(_curve);
}

void Fade::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_duration", _duration);
    TransitionJson::Read(json, "_fromAlpha", _fromAlpha);
    TransitionJson::Read(json, "_toAlpha", _toAlpha);
    TransitionJson::Read(json, "_curve", _curve);
}

}  // namespace VelmoraTools::Menus
