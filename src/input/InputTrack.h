#pragma once
// Records input points against the game clock and plays them back: during playback
// the point in force is the latest one whose Time is at or before the elapsed time.
#include <functional>

#include "input/InputPoint.h"
#include "input/Track.h"

namespace engine {
class Time;
}

namespace InputUtils {

class InputTrack {
public:
    explicit InputTrack(const engine::Time& gameClock) : _clock(&gameClock) {}

    Track GetTrack;
    // Called once when playback runs past the end of the track.
    std::function<void()> OnPlayEnd;

    float Duration() const { return GetTrack.Duration; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsRecording() const { return _isRecording; }

    void RecordInput(InputPoint point);
    // Ends the recording; Duration becomes the last point's Time.
    void StopRecord();
    void Play();
    void Stop();
    // A new empty track, flags off, start times 0.
    void Clear();
    // The point in force at `time` seconds of playback (empty for a track without points).
    // A point recorded on a frame is in force on the matching frame of playback, although
    // its Time was rounded to float.
    InputPoint GetInputPoint(double time);
    // The current point while playing (not recording), else an empty one.
    InputPoint GetInput();

private:
    double Now() const;

    const engine::Time* _clock;
    double _startRecordAt = 0.0;
    double _startPlayAt = 0.0;
    bool _isRecording = false;
    bool _isPlaying = false;
    int _playLastIndex = 0;
};

}  // namespace InputUtils
