#pragma once
// Plays authored scale animations on its object, once (with an end callback) or in a
// cycle that starts a pass every LoopCycle seconds, by index or by name.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ambient/ScaleInfo.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace freefall {

class Scaler : public engine::Component {
public:
    using Callback = std::function<void()>;

    std::vector<std::shared_ptr<const ScaleInfo>> _scaleInfos;
    // A new one-shot by index may cut the one playing.
    bool _interrupt = false;

    // The first entry once, when there is one.
    void Play();
    void Play(int index, Callback onEnd);
    void Play(const std::string& name, Callback onEnd);
    void PlayLoop(int index);
    void PlayLoop(const std::string& name);
    // Ends a cycle: at once while it waits (restoring the scale if asked), else after the pass.
    void Stop(bool originalScale);

    const ScaleInfo* GetScaleInfoByIndex(int index) const;
    const ScaleInfo* GetScaleInfoByName(const std::string& name) const;

    // A one-shot pass is under way (its delay is over, its end not reached).
    bool IsPlaying() const { return _isPlaying; }
    bool IsLooping() const { return _isLooping; }
    bool IsWaiting() const { return _isWaiting; }
    const engine::Vector3& OriginalScale() const { return _originalScale; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void CancelRunning();
    void StartOnce(const ScaleInfo& info, Callback onEnd);
    void StartCycle(const ScaleInfo& info);
    engine::Task Once(std::shared_ptr<const ScaleInfo> info, Callback onEnd);
    engine::Task Cycle(std::shared_ptr<const ScaleInfo> info);
    engine::Task Pass(const ScaleInfo& info, double start);
    std::shared_ptr<const ScaleInfo> Shared(const ScaleInfo& info) const;

    std::unordered_map<std::string, std::shared_ptr<const ScaleInfo>> _scaleInfosByName;
    engine::Vector3 _originalScale = engine::Vec3::One;
    bool _isLooping = false;
    bool _isWaiting = false;
    bool _isPlaying = false;
    engine::TaskHandle _task;
};

}  // namespace freefall
