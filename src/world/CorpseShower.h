#pragma once
// An effect that rains as many corpses as the player killed in the level, from random
// points at random intervals, while a rotator spins. Started by scene wiring.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Pool;
class Rotator;

class CorpseShower : public engine::Component {
public:
    static constexpr float GRAVITY_FORCE = 100.0f;

    CorpseShower() = default;
    // Copies authored fields only.
    CorpseShower(const CorpseShower& other);

    // Authored.
    std::vector<engine::Ref<engine::SceneObject>> _corpseTemplates;  // each with a physics body
    std::vector<engine::Ref<engine::SceneObject>> _points;
    engine::Vector2 _delayBounds{0.0f, 1.0f};  // seconds between corpses
    engine::Ref<Rotator> _rotator;

    // As many corpses as the level's kills; nothing with no kills or while raining.
    void Play();
    // `count` corpses, restarting a shower that runs.
    void PlayWithCount(int count);

    bool IsPlaying() const { return _isPlaying; }
    int Count() const { return _count; }

protected:
    void OnDisable() override;

private:
    void StartShower();
    engine::Task Showering();
    void MakeCorpse();
    Pool* GetPool();

    int _count = 0;
    bool _isPlaying = false;
    engine::TaskHandle _shower;
    engine::Ref<Pool> m_pool;
};

}  // namespace freefall
