#pragma once
// One end of a full-body solver: the bone it moves, where to, and how far (0 leaves the
// animated pose, 1 reaches the target, 0.5 goes halfway).
#include "engine/Ref.h"

namespace engine {

class SceneObject;

struct IkEffector {
    Ref<SceneObject> bone;
    Ref<SceneObject> target;
    float positionWeight = 0.0f;
};

}  // namespace engine
