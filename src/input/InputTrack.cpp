/*
 * Points are stamped with the seconds since the first one, and playback moves an index forward
 * through them by the seconds since Play. Nothing starts a recording explicitly: RecordInput does
 * so when it finds the track empty, so a new take needs an emptied track first.
 */
#include "input/InputTrack.h"

#include "engine/Time.h"
#include "foundation/TimeTolerance.h"

namespace InputUtils {

double InputTrack::Now() const {
    return _clock->GameTime();
}

void InputTrack::RecordInput(InputPoint point) {
    // Taking the start time here gives the first point a Time of 0.
    if (GetTrack.InputPoints.empty()) {
        _startRecordAt = Now();
        _isRecording = true;
    }
    point.Time = static_cast<float>(Now() - _startRecordAt);
    GetTrack.InputPoints.push_back(point);
}

void InputTrack::StopRecord() {
    GetTrack.Duration = GetTrack.InputPoints.empty() ? 0.0f : GetTrack.InputPoints.back().Time;
    _isRecording = false;
}

void InputTrack::Play() {
    _playLastIndex = 0;
    _isPlaying = true;
    _startPlayAt = Now();
}

void InputTrack::Stop() {
    _isPlaying = false;
}

void InputTrack::Clear() {
    GetTrack = Track{};
    _isRecording = false;
    _isPlaying = false;
    _startRecordAt = 0.0;
    _startPlayAt = 0.0;
    _playLastIndex = 0;
}

InputPoint InputTrack::GetInputPoint(double time) {
    const auto& points = GetTrack.InputPoints;
    if (points.empty()) return InputPoint{};
    // The search resumes at the last index and never steps back; Play rewinds it. With Times 0,
    // 0.5 and 1, a time of 0.7 stops at index 1.
    auto index = static_cast<size_t>(_playLastIndex);
    if (index >= points.size()) index = points.size() - 1;
    while (index + 1 < points.size() && VelmoraTools::TimeReached(time, points[index + 1].Time)) ++index;
    _playLastIndex = static_cast<int>(index);
    return points[index];
}

InputPoint InputTrack::GetInput() {
    if (_isPlaying && !_isRecording) {
        const double elapsed = Now() - _startPlayAt;
        if (VelmoraTools::WithinTime(elapsed, Duration())) return GetInputPoint(elapsed);
        // Lowered before the callback, so a callback that calls Play leaves playback running.
        _isPlaying = false;
        if (OnPlayEnd) OnPlayEnd();
    }
    return InputPoint{};
}

}  // namespace InputUtils
