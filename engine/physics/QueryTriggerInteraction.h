#pragma once
// Whether a physics query reports trigger colliders.
namespace engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // follow PhysicsSystem::QueriesHitTriggers()
    Ignore,
    Collide,
};

}  // namespace engine
