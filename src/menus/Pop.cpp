#include "menus/Pop.h"

#include "menus/Fade.h"
#include "menus/Menu.h"
#include "menus/Scale.h"
#include "menus/TimedPlayback.h"
#include "menus/TrackedRecordJson.h"
#include "menus/TransitionTrack.h"

namespace VelmoraTools::Menus {

namespace {

class PopPlayback : public TimedPlayback {
public:
    explicit PopPlayback(const PopProperties& properties) : m_p(properties) {}

    double Duration() const override { return m_p.TotalDuration(); }
    void Begin(Menu& menu) override {
        Scale::SetLocalScale(menu, m_p.FromScale);
        Fade::SetAlpha(menu, m_p.FromAlpha);
    }
    void Apply(Menu& menu, double elapsed) override {
        // A track that has not started yet keeps the starting pose set by Begin.
        if (const auto alpha = TransitionTrack::AlphaAt(elapsed, m_p.FadeDelay, m_p.FadeDuration,
                                                        m_p.FromAlpha, m_p.ToAlpha, m_p.FadeCurve)) {
            Fade::SetAlpha(menu, *alpha);
        }
        if (const auto scale = TransitionTrack::PoseAt(elapsed, m_p.ScaleDelay, m_p.ScaleDuration,
                                                       m_p.FromScale, m_p.ToScale, m_p.ScaleCurve)) {
            Scale::SetLocalScale(menu, *scale);
        }
    }
    void End(Menu& menu) override {
        Scale::SetLocalScale(menu, m_p.ToScale);
        Fade::SetAlpha(menu, m_p.ToAlpha);
    }

private:
    PopProperties m_p;
};

}  // namespace

void Pop::Play(Menu& menu, Callback callback) const {
    Run(menu, TimedPlayback::Playing(&menu, std::make_shared<PopPlayback>(_popProperties), callback),
        callback);
}

void Pop::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    Scale::SetLocalScale(menu, _popProperties.FromScale);
    Fade::SetAlpha(menu, _popProperties.FromAlpha);
}

void Pop::SetToTo(Menu& menu) const {
    StopRunning(menu);
    Scale::SetLocalScale(menu, _popProperties.ToScale);
    Fade::SetAlpha(menu, _popProperties.ToAlpha);
}

void Pop::WriteJson(engine::OrderedJson& json) const {
    json["_popProperties"] = TransitionJson::Write(_popProperties);
}

void Pop::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "_popProperties", _popProperties);
}

}  // namespace VelmoraTools::Menus
