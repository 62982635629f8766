#pragma once
// The game's skydiver as a template to copy with World::Instantiate: the standard
// humanoid skeleton, the skinned skydiver mesh with its face shapes (Beard, Dead) at
// rest, an animator playing the shipped skydiver controller, and a kinematic ragdoll
// that follows the animation until the character goes limp. Every copy gets its own
// bones, skin, animator and ragdoll.
#include <string>

#include "content/characters/HumanoidMeshBuilder.h"
#include "engine/authoring/TemplateBuilder.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

struct SkydiverTemplateOptions {
    HumanoidLook look;
    float height = engine::HumanoidSkeleton::REFERENCE_HEIGHT;
    int ragdollLayer = -1;  // -1 keeps the bones' layer
};

class SkydiverTemplate {
public:
    static engine::SceneObject& Build(engine::World& world, std::string name,
                                      const SkydiverTemplateOptions& options = {});
    // The same character as a description, for a template that carries it inside a larger
    // tree or adds parts of its own to it before building.
    static engine::TemplateBuilder Describe(engine::World& world, std::string name,
                                            const SkydiverTemplateOptions& options = {});
};

}  // namespace freefall
