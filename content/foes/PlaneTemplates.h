#pragma once
// The aeroplanes: the transport plane a wave flies along its path (a live object of the
// level, moved by the wave), the two obstacle planes of the fall phases and the
// decorative passing plane (templates for the pool). Propellers spin through rotators
// from the moment a plane is switched on.
#include <string>

#include "content/foes/PlanesTuning.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class PlaneTemplates {
public:
    static constexpr const char* MODEL = "Model";
    static constexpr const char* WARNING = "Warning";

    static engine::SceneObject& BuildTransport(engine::World& world, const PlaneLookTuning& look,
                                               engine::SceneObject* parent);
    static engine::SceneObject& BuildJet(engine::World& world, const ObstaclePlaneTuning& plane,
                                         const WarningTuning& warning);
    static engine::SceneObject& BuildPropPlane(engine::World& world, const ObstaclePlaneTuning& plane,
                                               const WarningTuning& warning);
    static engine::SceneObject& BuildPassing(engine::World& world, const PassingPlaneTuning& passing);
};

}  // namespace freefall
