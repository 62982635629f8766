#pragma once
// Hands a pooled object (a bullet, an effect) back to the pool a fixed time after each
// activation. Deactivation cancels the wait, so an object already handed back by
// someone else is not handed back twice.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace freefall {

class Pool;

class Lifetime : public engine::Component {
public:
    Lifetime() = default;
    // Copies authored fields only.
    Lifetime(const Lifetime& other);

    // Authored: game seconds.
    float _lifetime = 1.0f;

    bool IsWaiting() const { return _waiting; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // A due time checked each frame rather than a task: a bullet handed back early then
    // leaves no task to stop, and switching it off costs nothing.
    engine::Ref<Pool> m_pool;
    double _dueAt = 0.0;
    bool _waiting = false;
};

}  // namespace freefall
