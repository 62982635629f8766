/*
 * Switches between recording the manager's input and playing it back. OnUpdate reads the two keys,
 * then either stores a point built by GetCurrentInput or fires the manager's listeners from the
 * track's current point. The manager in turn asks this object for values while IsPlaying is true,
 * so each refers to the other. Stop ends either mode and writes the file after a recording; Play
 * tries to load that file first.
 */
#include "input/InputRecorder.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "input/InputManager.h"

namespace InputUtils {

namespace {

// The error_code overload reports failure without throwing; it is logged, and the caller still
// goes on to its own file access.
void EnsureFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        engine::Log::Error("[InputRecorder] Unable to create the folder '{0}': {1}", folder, error.message());
}

}  // namespace

void InputRecorder::OnStart() {
    StartTask(Starting());
}

engine::Task InputRecorder::Starting() {
    _inputManager = InputManager::Instance();
    // The automatic start waits a frame, and _isInitialized turns true only once that start has
    // been handled.
    co_await engine::NextFrame();
    if (_startStatus == StartStatus::Record) {
        Record();
    } else if (_startStatus == StartStatus::Play) {
        Play();
    }
    _isInitialized = true;
}

void InputRecorder::OnUpdate() {
    const engine::Input& input = engine::InputSystem::Of(Component::GetWorld()).GetInput();
    // The play key is tested first, so it wins when both go down in one frame. The mode set here
    // already applies to the step below in the same frame.
    if (input.GetKeyDown(_playKeycode)) {
        if (_isPlaying) {
            Stop();
            engine::Log::Info(STOP);
        } else {
            Play();
            engine::Log::Info(PLAY);
        }
    } else if (input.GetKeyDown(_recordKeycode)) {
        if (_isRecording) {
            Stop();
            engine::Log::Info(STOP_RECORDING);
        } else {
            Record();
            engine::Log::Info(RECORDING);
        }
    }

    if (_isRecording) {
        EnsureTrack().RecordInput(GetCurrentInput());
    } else if (_isPlaying) {
        // The copy keeps all events of this frame on one point, even if a listener stops the
        // playback.
        const InputPoint point = CurrentPoint();
        InputManager* manager = Manager();
        if (manager == nullptr) return;
        if (point.TapDown) manager->SimulateTapDownEvent();
        if (point.TapUp) manager->SimulateTapUpEvent();
        if (point.DoubleTap) manager->SimulateDoubleTapEvent();
        if (point.SwipeUp) manager->SimulateSwipeUpEvent();
        if (point.SwipeRight) manager->SimulateSwipeRightEvent();
        if (point.SwipeDown) manager->SimulateSwipeDownEvent();
        if (point.SwipeLeft) manager->SimulateSwipeLeftEvent();
    }
}

void InputRecorder::OnDisable() {
    // Stopping here saves a recording that is still running when the component is disabled.
    if (_isRecording || _isPlaying) Stop();
}

InputTrack& InputRecorder::EnsureTrack() {
    if (!_inputTrack) _inputTrack.emplace(Component::GetWorld().GetTime());
    return *_inputTrack;
}

InputManager* InputRecorder::Manager() {
    if (!_inputManager) _inputManager = InputManager::Instance();
    return _inputManager.Get();
}

InputPoint InputRecorder::CurrentPoint() {
    return _inputTrack ? _inputTrack->GetInput() : InputPoint{};
}

void InputRecorder::Record() {
    InputTrack& track = EnsureTrack();
    track.Clear();
    track.RecordInput(GetCurrentInput());
    _isRecording = true;
}

void InputRecorder::Stop() {
    if (!_inputTrack) return;
    if (_inputTrack->IsPlaying()) {
        _inputTrack->Stop();
    } else if (_inputTrack->IsRecording()) {
        _inputTrack->StopRecord();
    }
    // Saving depends on _isRecording, so the flags are cleared afterwards, and they are cleared
    // even if the save fails.
    if (_isRecording) Save();
    _isRecording = false;
    _isPlaying = false;
}

void InputRecorder::Play() {
    InputTrack& track = EnsureTrack();
    // If loading fails, the track keeps what it held, and that is played.
    Load();
    _isPlaying = true;
    track.Play();
    track.OnPlayEnd = [this] { EndPlaying(); };
}

// Reads through the manager's public getters, so ignored input is recorded as no taps or swipes.
// Time is left at 0, and without a manager the point is all defaults.
InputPoint InputRecorder::GetCurrentInput() {
    InputPoint point;
    InputManager* manager = Manager();
    if (manager == nullptr) return point;
    const engine::Vector2 joystick = manager->GetJoystick();
    const engine::Vector2 control = manager->GetControl();
    const engine::Vector3 world = manager->World();
    point.JoystickH = joystick.x;
    point.JoystickV = joystick.y;
    point.ControlH = control.x;
    point.ControlV = control.y;
    point.TapDown = manager->TapDown();
    point.Tap = manager->Tap();
    point.TapUp = manager->TapUp();
    point.DoubleTap = manager->DoubleTap();
    point.SwipeUp = manager->SwipeUp();
    point.SwipeRight = manager->SwipeRight();
    point.SwipeDown = manager->SwipeDown();
    point.SwipeLeft = manager->SwipeLeft();
    point.WorldX = world.x;
    point.WorldY = world.y;
    point.WorldZ = world.z;
    return point;
}

std::string InputRecorder::RecordDirectory() {
    return fmt::format("{0}/{1}", engine::Application::PersistentDataPath(), "InputRecords");
}

std::string InputRecorder::FileDirectory() const {
    return fmt::format("{0}/{1}.ir", RecordDirectory(), _fileName);
}

// "Record" passes, while "a/b" and "a..b" are refused; the test looks for two dots anywhere in the
// name, not just as a whole folder part.
bool InputRecorder::IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool InputRecorder::CheckFileName() const {
    if (IsPlainFileName(_fileName)) return true;
    engine::Log::Error(
        "[InputRecorder] Refused record file name '{0}': it must be a plain name without folders or '..'",
        _fileName);
    return false;
}

bool InputRecorder::Save() {
    // The name is checked before a folder is made or a path is built from it.
    if (!CheckFileName() || !_inputTrack) return false;
    EnsureFolder(RecordDirectory());
    return engine::FileSystem::AtomicWriteText(FileDirectory(),
                                               engine::ToJsonText(_inputTrack->GetTrack, true));
}

bool InputRecorder::Load() {
    if (!CheckFileName()) return false;
    EnsureFolder(RecordDirectory());
    if (!std::filesystem::exists(FileDirectory())) {
        engine::Log::Error(NO_SUCH_FILE, _fileName);
        return false;
    }
    InputTrack& track = EnsureTrack();
    // Reading into a local first leaves the current track untouched when the file can't be loaded.
    InputUtils::Track loaded;
    if (!engine::LoadJsonFile(FileDirectory(), loaded)) return false;
    track.GetTrack = std::move(loaded);
    return true;
}

}  // namespace InputUtils
