#include "input/PointerOverInterface.h"

namespace VelmoraTools::TouchInput {

// The engine's interface system does not answer pointer hit tests yet; until it does,
// no point counts as over an interface element.
bool IsPointerOverInterface(engine::World&, engine::Vector2) {
    return false;
}

}  // namespace VelmoraTools::TouchInput
