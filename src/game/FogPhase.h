#pragma once
// A fog phase: a fog cloud that, once the player enters it, fills the sky for a while.
// The curves run over normalised time 0..1: the in-curve eases the density up, the
// out-curve is the density factor from 1 down to 0.
#include "engine/AnimationCurve.h"
#include "game/BasicPhase.h"

namespace freefall {

class FogPhase : public BasicPhase {
public:
    // Authoring ranges; the loader refuses values outside them.
    static constexpr float SKYBOX_GREY_MIN = 0.0f, SKYBOX_GREY_MAX = 1.0f;
    static constexpr float CLOUDS_SIZE_MIN = 0.5f, CLOUDS_SIZE_MAX = 2.0f;
    static constexpr float CLOUDS_NUMBER_MIN = 0.5f, CLOUDS_NUMBER_MAX = 3.0f;

    float DelayBeforeCloud() const { return _delayBeforeCloud; }
    void SetDelayBeforeCloud(float seconds) { _delayBeforeCloud = seconds; }
    // (The name is the one the level run reads.)
    float DefayBeforeFog() const { return _delayBeforeFog; }
    void SetDelayBeforeFog(float seconds) { _delayBeforeFog = seconds; }
    float FogApparitionTime() const { return _fogApparitionTime; }
    void SetFogApparitionTime(float seconds) { _fogApparitionTime = seconds; }
    float FogDisapparitionTime() const { return _fogDisapparitionTime; }
    void SetFogDisapparitionTime(float seconds) { _fogDisapparitionTime = seconds; }
    float FogDurationTime() const { return _fogDurationTime; }
    void SetFogDurationTime(float seconds) { _fogDurationTime = seconds; }
    float FogDensity() const { return _fogDensity; }
    void SetFogDensity(float density) { _fogDensity = density; }
    float FogSkyboxGreyOpacity() const { return _fogSkyboxGreyOpacity; }
    void SetFogSkyboxGreyOpacity(float opacity) { _fogSkyboxGreyOpacity = opacity; }
    float CloudsSizeMultiplier() const { return _cloudsSizeMultiplier; }
    void SetCloudsSizeMultiplier(float factor) { _cloudsSizeMultiplier = factor; }
    float CloudsNumberMultiplier() const { return _cloudsNumberMultiplier; }
    void SetCloudsNumberMultiplier(float factor) { _cloudsNumberMultiplier = factor; }
    const engine::AnimationCurve& FogCurveIn() const { return _fogCurveIn; }
    void SetFogCurveIn(engine::AnimationCurve curve) { _fogCurveIn = std::move(curve); }
    const engine::AnimationCurve& FogCurveOut() const { return _fogCurveOut; }
    void SetFogCurveOut(engine::AnimationCurve curve) { _fogCurveOut = std::move(curve); }

private:
    float _delayBeforeCloud = 0.0f;
    float _delayBeforeFog = 0.0f;
    float _fogApparitionTime = 1.0f;
    float _fogDisapparitionTime = 1.0f;
    float _fogDurationTime = 8.0f;
    float _fogDensity = 0.045f;
    float _fogSkyboxGreyOpacity = 0.95f;
    float _cloudsSizeMultiplier = 1.75f;
    float _cloudsNumberMultiplier = 2.25f;
    engine::AnimationCurve _fogCurveIn = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _fogCurveOut = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
};

}  // namespace freefall
