#pragma once
// The skydiver's animations as the game ships them (content/animations): the
// controller that loops the free-fall clip and layers aiming and shooting over it
// (its "Aiming" bool and "Shoot" trigger).
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace freefall {

class SkydiverAnimations {
public:
    static constexpr const char* CONTROLLER_PATH = "animations/skydiver.controller.json";

    // Null, with the loader's one error line, when the file is missing or bad.
    static std::shared_ptr<engine::AnimatorController> LoadController();
};

}  // namespace freefall
