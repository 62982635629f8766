#pragma once
// The process-wide event bus: one hub, made when the bus is first touched.
// Main thread only.
#include "foundation/EventBusHub.h"

namespace VelmoraTools {

class EventBus {
public:
    template <class E>
    static E& Get() {
        return Hub().Get<E>();
    }
    static BaseEventBusAction& Get(const EventBusActionClass& eventClass) { return Hub().Get(eventClass); }
    static EventBusHub& Hub();
};

}  // namespace VelmoraTools
