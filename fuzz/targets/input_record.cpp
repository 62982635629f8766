// Input record files (.ir) as the recorder loads them, then played back over their
// whole length.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/Time.h"
#include "input/InputTrack.h"
#include "input/Track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    InputUtils::Track loaded;
    if (!engine::FromJsonText(fuzz::AsText(data, size), loaded)) return 0;

    const engine::Time clock;
    InputUtils::InputTrack track(clock);
    track.GetTrack = loaded;
    const float duration = track.Duration();
    // Covers a time before the start, both ends, the middle, past the end and non-finite values; a
    // duration of 2 gives -1, 0, 1, 2 and 3 first.
    const float times[] = {-1.0f, 0.0f, duration * 0.5f, duration, duration + 1.0f, INFINITY, NAN};
    for (float time : times) track.GetInputPoint(time);
    track.Play();
    track.GetInput();
    track.Stop();

    InputUtils::Track reread;
    // Only a successful parse is required here; the two tracks are not compared.
    fuzz::Require(engine::FromJsonText(engine::ToJsonText(loaded, true), reread),
                  "a loaded record must read back after writing");
    return 0;
}
