#include "ambient/Scaler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace freefall {

void Scaler::OnCreate() {
    for (const std::shared_ptr<const ScaleInfo>& info : _scaleInfos) {
        if (!info) continue;
        if (!_scaleInfosByName.emplace(info->Name(), info).second) {
            engine::Log::Error(
                "Scaler on '{0}': a second ScaleInfo named '{1}'; only the first is found by name",
                Owner().Name(), info->Name());
        }
    }
}

void Scaler::OnStart() {
    _originalScale = GetTransform().LocalScale();
}

void Scaler::OnDisable() {
    // Deactivation ends the task; nothing is playing or waiting any more.
    _isLooping = false;
    _isWaiting = false;
    _isPlaying = false;
}

const ScaleInfo* Scaler::GetScaleInfoByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_scaleInfos.size())) return nullptr;
    return _scaleInfos[static_cast<size_t>(index)].get();
}

const ScaleInfo* Scaler::GetScaleInfoByName(const std::string& name) const {
    const auto found = _scaleInfosByName.find(name);
    return found != _scaleInfosByName.end() ? found->second.get() : nullptr;
}

std::shared_ptr<const ScaleInfo> Scaler::Shared(const ScaleInfo& info) const {
    // The task holds the entry itself, so an edit of the list cannot free it mid-pass.
    const auto owned =
        std::find_if(_scaleInfos.begin(), _scaleInfos.end(),
                     [&info](const std::shared_ptr<const ScaleInfo>& e) { return e.get() == &info; });
    return owned != _scaleInfos.end() ? *owned : std::make_shared<const ScaleInfo>(info);
}

void Scaler::CancelRunning() {
    StopTask(_task);
    // A cut pass is over: left set, the flag would refuse every later Play by index.
    _isPlaying = false;
    _isWaiting = false;
}

void Scaler::Play() {
    if (!_scaleInfos.empty()) Play(0, {});
}

void Scaler::Play(int index, Callback onEnd) {
    if (_isPlaying && !_interrupt) return;
    _isLooping = false;
    CancelRunning();
    const ScaleInfo* info = GetScaleInfoByIndex(index);
    if (info == nullptr) {
        engine::Log::Error("Unable to find ScaleInfo with index {0}", index);
        return;
    }
    StartOnce(*info, std::move(onEnd));
}

void Scaler::Play(const std::string& name, Callback onEnd) {
    _isLooping = false;
    CancelRunning();
    const ScaleInfo* info = GetScaleInfoByName(name);
    if (info == nullptr) {
        engine::Log::Error("Unable to find ScaleInfo named {0}", name);
        return;
    }
    StartOnce(*info, std::move(onEnd));
}

void Scaler::PlayLoop(int index) {
    _isLooping = true;
    CancelRunning();
    const ScaleInfo* info = GetScaleInfoByIndex(index);
    if (info == nullptr) {
        engine::Log::Error("Unable to find ScaleInfo with index {0}", index);
        return;
    }
    StartCycle(*info);
}

void Scaler::PlayLoop(const std::string& name) {
    _isLooping = true;
    CancelRunning();
    const ScaleInfo* info = GetScaleInfoByName(name);
    if (info == nullptr) {
        engine::Log::Error("Unable to find ScaleInfo named {0}", name);
        return;
    }
    StartCycle(*info);
}

void Scaler::Stop(bool originalScale) {
    if (!_isLooping) return;
    _isLooping = false;
    if (!_isWaiting) return;  // mid-pass: the pass finishes, then the cycle sees the flag
    CancelRunning();
    if (originalScale) GetTransform().SetLocalScale(_originalScale);
}

void Scaler::StartOnce(const ScaleInfo& info, Callback onEnd) {
    _task = StartTask(Once(Shared(info), std::move(onEnd)));
}

void Scaler::StartCycle(const ScaleInfo& info) {
    _task = StartTask(Cycle(Shared(info)));
}

engine::Task Scaler::Pass(const ScaleInfo& info, double start) {
    const engine::Time& time = GetWorld().GetTime();
    engine::Transform& transform = GetTransform();
    for (double elapsed = time.GameTime() - start; elapsed < info.Duration;
         elapsed = time.GameTime() - start) {
        transform.SetLocalScale(info.GetScale(static_cast<float>(elapsed / info.Duration)));
        co_await engine::NextFrame();
    }
    transform.SetLocalScale(_originalScale);
}

engine::Task Scaler::Once(std::shared_ptr<const ScaleInfo> info, Callback onEnd) {
    _isWaiting = true;
    co_await engine::Wait(info->Delay);
    _isWaiting = false;
    _isPlaying = true;
    co_await Pass(*info, GetWorld().GetTime().GameTime());
    // Cleared before the callback, so that the callback may start the next one-shot.
    _isPlaying = false;
    if (onEnd) onEnd();
}

engine::Task Scaler::Cycle(std::shared_ptr<const ScaleInfo> info) {
    const engine::Time& time = GetWorld().GetTime();
    // Times are kept on the cycle's own schedule, so passes do not drift by a frame a lap,
    // and a wait whose time has come is not waited at all: a cycle shorter than its delay
    // and pass runs the passes back to back.
    double cycleStart = time.GameTime();
    while (_isLooping) {
        const uint64_t frameAtStart = time.FrameCount();
        const double passStart = cycleStart + std::max(0.0f, info->Delay);
        const double passEnd = passStart + std::max(0.0f, info->Duration);
        const double nextStart = passEnd + std::max(0.0f, info->LoopCycle - (info->Delay + info->Duration));
        if (passStart > time.GameTime()) {
            _isWaiting = true;
            co_await engine::Wait(passStart - time.GameTime());
            _isWaiting = false;
        }
        co_await Pass(*info, passStart);
        if (!_isLooping) break;
        if (nextStart > time.GameTime()) {
            _isWaiting = true;
            co_await engine::Wait(nextStart - time.GameTime());
            _isWaiting = false;
        }
        cycleStart = nextStart;
        // A cycle of no length at all still lets the frame go on.
        if (time.FrameCount() == frameAtStart) co_await engine::NextFrame();
    }
    _isWaiting = false;
}

}  // namespace freefall
