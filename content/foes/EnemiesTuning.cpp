#include "content/foes/EnemiesTuning.h"

#include "engine/Application.h"

namespace freefall {

EnemiesTuning EnemiesTuning::Load(const std::string& path) {
    // Read over a copy: a file that fails half-way leaves every default in place.
    EnemiesTuning read;
    if (engine::LoadJsonFile(path, read)) return read;
    return EnemiesTuning{};
}

EnemiesTuning EnemiesTuning::Load() {
    return Load(engine::Application::ContentPath(PATH));
}

}  // namespace freefall
