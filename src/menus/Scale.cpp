#include "menus/Scale.h"

#include "engine/Transform.h"
#include "menus/Body.h"
#include "menus/Menu.h"
#include "menus/TimedPlayback.h"
#include "menus/TransitionJson.h"
#include "menus/TransitionTrack.h"

namespace VelmoraTools::Menus {

namespace {

class ScalePlayback : public TimedPlayback {
public:
    explicit ScalePlayback(const Scale& scale)
        : m_duration(scale.Duration()), m_curve(scale.Curve()), m_from(scale.From()), m_to(scale.To()) {}

    double Duration() const override { return m_duration; }
    void Begin(Menu& menu) override { Scale::SetLocalScale(menu, m_from); }
    void Apply(Menu& menu, double elapsed) override {
        const float t = static_cast<float>(elapsed / m_duration);
        Scale::SetLocalScale(menu, TransitionTrack::Pose(m_from, m_to, TransitionTrack::Factor(m_curve, t)));
    }
    void End(Menu& menu) override { Scale::SetLocalScale(menu, m_to); }

private:
    double m_duration;
    std::optional<engine::AnimationCurve> m_curve;
    engine::Vector3 m_from;
    engine::Vector3 m_to;
};

}  // namespace

void Scale::SetLocalScale(Menu& menu, const engine::Vector3& scale) {
    if (Menus::Body* body = menu.Body()) body->GetTransform().SetLocalScale(scale);
}

void Scale::Play(Menu& menu, Callback callback) const {
    Run(menu, TimedPlayback::Playing(&menu, std::make_shared<ScalePlayback>(*this), callback), callback);
}

void Scale::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    SetLocalScale(menu, _from);
}

void Scale::SetToTo(Menu& menu) const {
    StopRunning(menu);
    SetLocalScale(menu, _to);
}

void Scale::WriteJson(engine::OrderedJson& json) const {
    json["_duration"] = _duration;
    json["_curve"] = TransitionJson::Write(_curve);
    json["_from"] = TransitionJson::Write(_from);
    json["_to"] = TransitionJson::Write(_to);
}

void Scale::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_duration", _duration);
    TransitionJson::Read(json, "_curve", _curve);
    TransitionJson::Read(json, "_from", _from);
    TransitionJson::Read(json, "_to", _to);
}

}  // namespace VelmoraTools::Menus
