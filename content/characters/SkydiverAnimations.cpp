/*
 * Resolves the controller's content-relative path through the application and returns whatever the
 * loader gives, null included.
 */
#include "content/characters/SkydiverAnimations.h"

#include "engine/Application.h"
#include "engine/animation/AnimatorControllerLoader.h"

namespace freefall {

std::shared_ptr<engine::AnimatorController> SkydiverAnimations::LoadController() {
    return engine::AnimatorControllerLoader::LoadFile(engine::Application::ContentPath(CONTROLLER_PATH));
}

}  // namespace freefall
