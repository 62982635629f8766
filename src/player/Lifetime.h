#pragma once
// Hands a pooled object (a bullet, an effect) back to the pool a fixed time after each
// activation. Deactivation cancels the wait, so an object already handed back by
// someone else is not handed back twice.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace freefall {

class Pool;

class Lifetime : public engine::Component {
public:
    Lifetime() = default;
    // Copies authored fields only.
    Lifetime(const Lifetime& other);

    // Authored: game seconds.
    float _lifetime = 1.0f;

    bool IsWaiting() const { return _waiter.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Living();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _waiter;
};

}  // namespace freefall
