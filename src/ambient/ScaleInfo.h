#pragma once
// One authored scale animation: curves over 0..1 for the axes, a delay before each pass,
// the pass's length and, in a cycle, the time from one pass's start to the next.
//
// A JSON data asset named after its file: "pulse.json" is the ScaleInfo "pulse".
//   {"_mode": "Uniform" | "SidesAndHeight" | "Ui" (or 0, 1, 2), "_curveA": {curve},
//    "_curveB": {curve}, "Delay": 0.5, "Duration": 1, "LoopCycle": 3}
// Members left out keep their defaults. A missing or bad file logs one error line
// naming the file and the problem and gives null.
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace freefall {

class ScaleInfo {
public:
    // Uniform: (a, a, a); SidesAndHeight: (a, b, a); Ui: (a, b, 1). Other values read as one.
    enum class EMode { Uniform = 0, SidesAndHeight = 1, Ui = 2 };

    EMode _mode = EMode::Uniform;
    engine::AnimationCurve _curveA = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _curveB = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float Delay = 0.0f;
    float Duration = 1.0f;
    float LoopCycle = 1.0f;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    engine::Vector3 GetScale(float t) const;

    static std::shared_ptr<ScaleInfo> LoadFile(const std::string& path);
    // `name` is the asset's name; it also names the text in the error line.
    static std::shared_ptr<ScaleInfo> LoadText(const std::string& text, const std::string& name);
    static std::shared_ptr<ScaleInfo> FromJson(const engine::OrderedJson& json, const std::string& name);
    static engine::OrderedJson ToJson(const ScaleInfo& info);
    // Written atomically; false (and logged) when the file cannot be written.
    static bool SaveFile(const std::string& path, const ScaleInfo& info);

private:
    std::string _name;
};

}  // namespace freefall
