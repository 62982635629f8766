#pragma once
// What the walking-character helpers read of the controller that walks the character:
// how fast it moves now, as a fraction of its top speed (0 standing, 1 at full speed).
#include "engine/Component.h"

namespace freefall {

class MoveSpeedSource : public engine::Component {
public:
    virtual float MoveSpeedFraction() const = 0;

protected:
    MoveSpeedSource() = default;
    MoveSpeedSource(const MoveSpeedSource& other) = default;
};

}  // namespace freefall
