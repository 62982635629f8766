#include "menus/MoveAndFade.h"

#include "menus/Fade.h"
#include "menus/Menu.h"
#include "menus/Move.h"
#include "menus/TimedPlayback.h"
#include "menus/TrackedRecordJson.h"
#include "menus/TransitionTrack.h"

namespace VelmoraTools::Menus {

namespace {

class MoveAndFadePlayback : public TimedPlayback {
public:
    explicit MoveAndFadePlayback(const MoveFadeProperties& properties) : m_p(properties) {}

    double Duration() const override { return m_p.TotalDuration(); }
    void Begin(Menu& menu) override {
        // Our rectangles are flat, so there is no depth to reset beside the position.
        const engine::Vector2 size = Move::BodySize(menu);
        m_from = m_p.FromPosition * size;
        m_to = m_p.ToPosition * size;
        Move::SetAnchoredPosition(menu, m_from);
        Fade::SetAlpha(menu, m_p.FromAlpha);
    }
    void Apply(Menu& menu, double elapsed) override {
        // A track that has not started yet keeps the starting pose set by Begin.
        if (const auto alpha = TransitionTrack::AlphaAt(elapsed, m_p.FadeDelay, m_p.FadeDuration,
                                                        m_p.FromAlpha, m_p.ToAlpha, m_p.FadeCurve)) {
            Fade::SetAlpha(menu, *alpha);
        }
        if (const auto position = TransitionTrack::PoseAt(elapsed, m_p.MoveDelay, m_p.MoveDuration, m_from,
                                                          m_to, m_p.MoveCurve)) {
            Move::SetAnchoredPosition(menu, *position);
        }
    }
    void End(Menu& menu) override {
        Move::SetAnchoredPosition(menu, m_to);
        Fade::SetAlpha(menu, m_p.ToAlpha);
    }

private:
    MoveFadeProperties m_p;
    engine::Vector2 m_from{0.0f};
    engine::Vector2 m_to{0.0f};
};

}  // namespace

void MoveAndFade::Play(Menu& menu, Callback callback) const {
    Run(menu,
        TimedPlayback::Playing(&menu, std::make_shared<MoveAndFadePlayback>(_moveFadeProperties), callback),
        callback);
}

void MoveAndFade::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    Move::SetAnchoredPosition(menu, _moveFadeProperties.FromPosition * Move::BodySize(menu));
    Fade::SetAlpha(menu, _moveFadeProperties.FromAlpha);
}

void MoveAndFade::SetToTo(Menu& menu) const {
    StopRunning(menu);
    Move::SetAnchoredPosition(menu, _moveFadeProperties.ToPosition * Move::BodySize(menu));
    Fade::SetAlpha(menu, _moveFadeProperties.ToAlpha);
}

void MoveAndFade::WriteJson(engine::OrderedJson& json) const {
    json["_moveFadeProperties"] = TransitionJson::Write(_moveFadeProperties);
}

void MoveAndFade::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_moveFadeProperties", _moveFadeProperties);
}

}  // namespace VelmoraTools::Menus
