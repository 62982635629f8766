#pragma once
// Sends the decorative plane across the sky below the player now and then: every few
// seconds (a random wait within `_interval`) a passing plane comes from the pool at one
// side of the crossing, on a random line, and flies to the other side by itself.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Pool;

class PassingPlaneLauncher : public engine::Component {
public:
    PassingPlaneLauncher() = default;
    // Copies authored fields only.
    PassingPlaneLauncher(const PassingPlaneLauncher& other);

    // Authored.
    engine::Ref<engine::SceneObject> _template;
    engine::Vector3 _half{70.0f, 6.0f, 25.0f};  // the crossing runs from +half to -half (x mirrored)
    engine::Vector2 _interval{9.0f, 16.0f};     // seconds between crossings

    // Sends one plane now; null without a template or a pool.
    engine::SceneObject* Launch();
    int Launched() const { return _launched; }

protected:
    void OnEnable() override;

private:
    engine::Task Launching();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _launcher;
    int _launched = 0;
};

}  // namespace freefall
