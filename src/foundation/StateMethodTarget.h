#pragma once
// The object whose methods implement the states of a StateMachineLite: it hands out
// its handlers by name (C++ cannot look methods up by name on its own).
#include <functional>
#include <string_view>

namespace VelmoraTools {

class StateMethodTarget {
public:
    virtual ~StateMethodTarget() = default;
    // The handler called `methodName`, or an empty function when there is none.
    virtual std::function<void()> GetStateMethod(std::string_view methodName) = 0;
};

}  // namespace VelmoraTools
