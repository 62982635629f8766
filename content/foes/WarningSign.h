#pragma once
// The warning sign: a red diamond with a white exclamation mark on a world-space canvas,
// blinking through WarningCanvas. Described here so each obstacle plane carries its own,
// and the level's on-screen sign shares the look.
#include "content/foes/PlanesTuning.h"

namespace engine {
class TemplateBuilder;
}

namespace freefall {

class WarningSign {
public:
    // The sign's images under `sign`, `size` canvas units across.
    static void DescribeMarks(engine::TemplateBuilder& sign, const WarningTuning& tuning, float size);
    // A blinking sign in the world, lying flat with its top towards +z.
    static void DescribeWorldSign(engine::TemplateBuilder& sign, const WarningTuning& tuning);
};

}  // namespace freefall
