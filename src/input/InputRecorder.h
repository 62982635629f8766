#pragma once
// Development tool: records everything the input manager reports, frame by frame,
// saves it as "InputRecords/<name>.ir" in the data folder and plays it back, feeding
// the input manager's polled values and listeners. Two keys toggle record and play.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/input/KeyCode.h"
#include "input/InputPoint.h"
#include "input/InputTrack.h"

namespace InputUtils {

class InputManager;

class InputRecorder : public engine::Component {
public:
    enum class StartStatus : int32_t { None = 0, Record = 1, Play = 2 };

    static constexpr const char* DEFAULT_FILENAME = "Record";
    static constexpr const char* NO_SUCH_FILE = "Unable to find {0}.ir";
    static constexpr const char* RECORDING = "Recording";
    static constexpr const char* STOP_RECORDING = "Stop recording";
    static constexpr const char* PLAY = "Play";
    static constexpr const char* STOP = "Stop";

    // Authored settings.
    engine::Ref<InputManager> _inputManager;
    std::string _fileName = DEFAULT_FILENAME;
    StartStatus _startStatus = StartStatus::None;
    engine::KeyCode _recordKeycode = engine::KeyCode::R;
    engine::KeyCode _playKeycode = engine::KeyCode::P;

    bool IsRecording() const { return _isRecording; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsInitialized() const { return _isInitialized; }
    const InputTrack* Track() const { return _inputTrack ? &*_inputTrack : nullptr; }

    void Record();
    void Play();
    void Stop();
    // Both refuse a file name that is empty or holds a folder separator or "..".
    bool Save();
    bool Load();
    InputPoint GetCurrentInput();
    void EndPlaying() { _isPlaying = false; }
    static std::string RecordDirectory();
    std::string FileDirectory() const;
    // A name that stays inside the records folder: not empty, no separator, no "..".
    static bool IsPlainFileName(const std::string& name);

    // The current input point of the track (empty without one).
    bool GetTapDown() { return CurrentPoint().TapDown; }
    bool GetTapUp() { return CurrentPoint().TapUp; }
    bool GetTap() { return CurrentPoint().Tap; }
    bool GetDoubleTap() { return CurrentPoint().DoubleTap; }
    bool GetSwipeUp() { return CurrentPoint().SwipeUp; }
    bool GetSwipeDown() { return CurrentPoint().SwipeDown; }
    bool GetSwipeLeft() { return CurrentPoint().SwipeLeft; }
    bool GetSwipeRight() { return CurrentPoint().SwipeRight; }
    engine::Vector2 GetJoystick() { return CurrentPoint().Joystick(); }
    engine::Vector2 GetControl() { return CurrentPoint().Control(); }
    // Hides Component::GetWorld inside this class; the engine world is Component::GetWorld().
    engine::Vector3 GetWorld() { return CurrentPoint().World(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    engine::Task Starting();
    InputPoint CurrentPoint();
    InputTrack& EnsureTrack();
    InputManager* Manager();
    bool CheckFileName() const;

    std::optional<InputTrack> _inputTrack;
    bool _isRecording = false;
    bool _isPlaying = false;
    bool _isInitialized = false;
};

}  // namespace InputUtils

// Each side holds a Ref to the other; both types are complete for whoever includes either.
#include "input/InputManager.h"
