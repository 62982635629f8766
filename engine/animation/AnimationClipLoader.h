#pragma once
// Reads animation clips from JSON (content/animations/*.clip.json). A bad file
// logs one error line naming the file and the problem, and gives null.
//
// {
//   "name": "free_fall",          optional; the file name without ".clip.json"
//   "length": 2.0,                optional seconds; the last key or event when left out
//   "wrap": "loop",               "loop" (default) or "once"
//   "bones": [                    tracks by bone path from the animated root ("" is the root)
//     { "path": "Hips/Spine",
//       "interpolation": "linear",                   or "step"; for the bone's three tracks
//       "position": [ { "t": 0.0, "value": [0, 1, 0] } ],
//       "rotation": [ { "t": 0.0, "euler": [10, 0, 0] },  degrees, as Euler() reads them
//                     { "t": 1.0, "quat": [0, 0, 0, 1] } ],  or x, y, z, w
//       "scale":    [ { "t": 0.0, "value": [1, 1, 1] } ] } ],
//   "floats": [                   blend-shape weights (0..100) or material floats
//     { "path": "Body", "blendShape": "Beard",       or "material": "_Dissolve"
//       "interpolation": "linear",
//       "keys": [ { "t": 0.0, "value": 0 }, { "t": 1.0, "value": 100 } ] } ],
//   "events": [ { "t": 0.5, "name": "Shot" } ]
// }
// Times are seconds, not negative. Members not listed here are refused.
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationClipLoader {
public:
    static std::shared_ptr<AnimationClip> LoadFile(const std::string& path);
    // Null and the problem in `error` for bad text; `name` is the clip's name when
    // the text gives none.
    static std::shared_ptr<AnimationClip> FromText(const std::string& text, const std::string& name,
                                                   std::string* error);
    // "folder/free_fall.clip.json" -> "free_fall".
    static std::string NameFromPath(const std::string& path);
};

}  // namespace engine
