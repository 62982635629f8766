#include "content/foes/PlanesTuning.h"

#include "engine/Application.h"

namespace freefall {

PlanesTuning PlanesTuning::Load(const std::string& path) {
    // Read over a copy: a file that fails half-way leaves every default in place.
    PlanesTuning read;
    if (engine::LoadJsonFile(path, read)) return read;
    return PlanesTuning{};
}

PlanesTuning PlanesTuning::Load() {
    return Load(engine::Application::ContentPath(PATH));
}

}  // namespace freefall
