#pragma once
// The common base of every event class of the event bus.

namespace VelmoraTools {

class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;
};

}  // namespace VelmoraTools
