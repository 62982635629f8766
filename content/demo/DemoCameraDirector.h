#pragma once
// Cuts between the characters demo's virtual cameras in turn: after `firstCut` game
// seconds, then every `hold` seconds, the next one takes the highest priority and the
// camera blender blends over to it.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class VirtualCamera;
}

namespace freefall {

class DemoCameraDirector : public engine::Component {
public:
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
    float firstCut = 1.0f;
    float hold = 4.0f;

    // The camera given the lead last (the first one before any change).
    size_t Current() const { return m_current; }

protected:
    void OnStart() override;

private:
    void Advance();

    size_t m_current = 0;
    int m_priority = 10;
};

}  // namespace freefall
