#pragma once
// The player's parachute: a low-poly round canopy in two alternating colours with its
// lines running down to the harness, packed (shrunk to nothing) until the animator's
// "On" trigger blooms it open over the opening time, with a puff of air as it fills.
#include <memory>

#include "content/player/PlayerTuning.h"
#include "engine/Math.h"

namespace engine {
class AnimatorController;
class Mesh;
class TemplateBuilder;
class World;
}  // namespace engine

namespace freefall {

class ParachuteBuilder {
public:
    static constexpr const char* PARACHUTE = "Parachute";  // holds the animator
    static constexpr const char* CANOPY = "Canopy";        // canopy and lines, scaled open
    static constexpr const char* PUFF = "Puff";            // the opening effect
    static constexpr const char* ON = "On";                // the animator's trigger
    static constexpr int SEGMENTS = 10;

    // The parachute's object tree, to hang under the body's upright frame at the harness.
    static engine::TemplateBuilder Describe(engine::World& world, const PlayerTuning::Parachute& tuning);

    static std::shared_ptr<engine::Mesh> BuildCanopyMesh(const PlayerTuning::Parachute& tuning);
    // "Packed" until "On", then "Open" once, holding the open canopy.
    static std::shared_ptr<engine::AnimatorController> BuildController(float openTime);
};

}  // namespace freefall
