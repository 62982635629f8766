#pragma once
// Turns its object to face the main camera after everything has moved, so sprites
// and labels read the right way whatever the view.
#include "engine/Component.h"

namespace engine {

class Billboard : public Component {
public:
    // Keep the object upright (turn about world +y only) instead of facing the camera fully.
    bool LockVertical() const { return m_lockVertical; }
    void SetLockVertical(bool lock) { m_lockVertical = lock; }

protected:
    void OnLateFrame() override;

private:
    bool m_lockVertical = false;
};

}  // namespace engine
