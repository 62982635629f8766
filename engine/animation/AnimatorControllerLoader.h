#pragma once
// Reads animator controllers from JSON (content/animations/*.controller.json). A bad
// file, or a clip it names that cannot be loaded, logs one error line naming the
// file and the problem, and gives null.
//
// {
//   "name": "skydiver",                         optional; the file name
//   "parameters": [                             declared on the animator that plays it
//     { "name": "Aiming", "type": "bool", "default": false },   "float", "int", "bool", "trigger"
//     { "name": "Shoot", "type": "trigger" } ],
//   "layers": [                                 the first is the base; it takes no mask or weight
//     { "name": "Base",
//       "defaultState": "Fall",                 optional; the first state
//       "states": [
//         { "name": "Fall", "clip": "free_fall.clip.json",   relative to this file; none: rest pose
//           "speed": 1.0, "loop": true,        optional; loop defaults to the clip's wrap mode
//           "speedParameter": "FallSpeed" } ],  optional float or int multiplying the speed
//       "transitions": [
//         { "from": "Fall", "to": "Aim",        or "anyState": true instead of "from"
//           "duration": 0.25,                   cross-fade seconds (default 0.25)
//           "exitTime": 0.9,                    optional normalised time of the source state
//           "canTransitionToSelf": false,       any-state transitions only
//           "conditions": [ { "parameter": "Aiming", "mode": "true" } ] } ] },
//     { "name": "Aim", "weight": 1.0,
//       "mask": [ { "path": "Hips/Spine/Chest", "children": true } ],
//       "states": [ ... ], "transitions": [ ... ] } ]
// }
// Condition modes: bool "true"/"false"; int "equals"/"notEquals"/"greater"/"less";
// float "greater"/"less"; trigger "trigger". Compared modes take a "value".
// Members not listed here are refused.
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorControllerLoader {
public:
    // Gives the clip a state names, or null with the reason in `error`.
    using ClipSource =
        std::function<std::shared_ptr<const AnimationClip>(const std::string& clip, std::string* error)>;

    // Clips load from files next to the controller, each once.
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path);
    static std::shared_ptr<AnimatorController> FromText(const std::string& text, const std::string& name,
                                                        const ClipSource& clips, std::string* error);
};

}  // namespace engine
