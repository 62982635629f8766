#include "menus/Move.h"

#include "menus/Body.h"
#include "menus/Menu.h"
#include "menus/TimedPlayback.h"
#include "menus/TransitionJson.h"
#include "menus/TransitionTrack.h"

namespace VelmoraTools::Menus {

namespace {

class MovePlayback : public TimedPlayback {
public:
    explicit MovePlayback(const Move& move)
        : m_duration(move.Duration()),
          m_curve(move.Curve()),
          m_fromOffset(move.From()),
          m_toOffset(move.To()) {}

    double Duration() const override { return m_duration; }
    void Begin(Menu& menu) override {
        // Offsets become units once, from the body's size as the animation starts.
        const engine::Vector2 size = Move::BodySize(menu);
        m_from = m_fromOffset * size;
        m_to = m_toOffset * size;
        Move::SetAnchoredPosition(menu, m_from);
    }
    void Apply(Menu& menu, double elapsed) override {
        const float t = static_cast<float>(elapsed / m_duration);
        Move::SetAnchoredPosition(menu,
                                  TransitionTrack::Pose(m_from, m_to, TransitionTrack::Factor(m_curve, t)));
    }
    void End(Menu& menu) override { Move::SetAnchoredPosition(menu, m_to); }

private:
    double m_duration;
    std::optional<engine::AnimationCurve> m_curve;
    engine::Vector2 m_fromOffset;
    engine::Vector2 m_toOffset;
    engine::Vector2 m_from{0.0f};
    engine::Vector2 m_to{0.0f};
};

}  // namespace

engine::Vector2 Move::BodySize(Menu& menu) {
    Menus::Body* body = menu.Body();
    engine::LayoutRect* rect = body != nullptr ? body->LayoutRect() : nullptr;
    return rect != nullptr ? rect->Rect().Size() : engine::Vector2{0.0f};
}

void Move::SetAnchoredPosition(Menu& menu, const engine::Vector2& position) {
    Menus::Body* body = menu.Body();
    engine::LayoutRect* rect = body != nullptr ? body->LayoutRect() : nullptr;
    if (rect != nullptr) rect->SetAnchoredPosition(position);
}

void Move::Play(Menu& menu, Callback callback) const {
    Run(menu, TimedPlayback::Playing(&menu, std::make_shared<MovePlayback>(*this), callback), callback);
}

void Move::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    SetAnchoredPosition(menu, _from * BodySize(menu));
}

void Move::SetToTo(Menu& menu) const {
    StopRunning(menu);
    SetAnchoredPosition(menu, _to * BodySize(menu));
}

void Move::WriteJson(engine::OrderedJson& json) const {
    json["_duration"] = _duration;
    json["_curve"] = TransitionJson::Write(_curve);
    json["_from"] = TransitionJson::Write(_from);
    json["_to"] = TransitionJson::Write(_to);
}

void Move::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_duration", _duration);
    TransitionJson::Read(json, "_curve", _curve);
    TransitionJson::Read(json, "_from", _from);
    TransitionJson::Read(json, "_to", _to);
}

}  // namespace VelmoraTools::Menus
