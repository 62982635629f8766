/*
 * Keeps the hub in a function-local static, built on the first call.
 */
#include "foundation/EventBus.h"

namespace VelmoraTools {

EventBusHub& EventBus::Hub() {
    static EventBusHub eventBusHub;
    return eventBusHub;
}

}  // namespace VelmoraTools
