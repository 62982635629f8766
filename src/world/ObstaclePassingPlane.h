#pragma once
// A decorative plane that crosses the view once over DURATION seconds, growing as it
// goes, then hands itself back to the pool. Moved by its transform, not by physics.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace freefall {

class Pool;

class ObstaclePassingPlane : public engine::Component {
public:
    static constexpr float DURATION = 10.0f;
    static constexpr float START_SCALE = 0.25f;
    static constexpr float END_SCALE = 1.25f;

    ObstaclePassingPlane() = default;
    // Copies authored fields only.
    ObstaclePassingPlane(const ObstaclePassingPlane& other);

    // Authored.
    engine::Vector3 _offset{0.0f};

    bool IsPassing() const { return _passer.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Reads its position one frame after activation, once the pool has placed it.
    engine::Task Passing();

    engine::Ref<Pool> m_pool;
    engine::TaskHandle _passer;
};

}  // namespace freefall
