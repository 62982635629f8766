/*
 * Passes the point unchanged to the given world's UI system and returns its answer.
 */
#include "input/PointerOverInterface.h"

#include "engine/ui/UiSystem.h"

namespace VelmoraTools::TouchInput {

bool IsPointerOverInterface(engine::World& world, engine::Vector2 screenPoint) {
    return engine::UiSystem::Of(world).IsPointerOverUi(screenPoint);
}

}  // namespace VelmoraTools::TouchInput
