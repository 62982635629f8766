#pragma once
// A detachable piece of a character (a helmet, a pack) with its own body. While the
// character lives the piece rides along without touching anything. At death it is
// either swapped for a pooled placeholder that tumbles away, or detached to fly off by
// itself: it turns to its activated colour, waits, pops out and is destroyed.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace freefall {

class Pool;

class RagdollObject : public engine::Component {
public:
    RagdollObject() = default;
    // Copies authored fields only: the copy finds its own body and pool.
    RagdollObject(const RagdollObject& other);

    bool _changeColor = true;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    engine::Color _activatedColor = engine::Colors::White;
    float _changeColorDuration = 0.25f;

    bool _usePopOut = true;
    // Scale factor over the pop-out's normalised time: a short swell, then gone.
    engine::AnimationCurve _popOutCurve{{{0.0f, 1.0f}, {0.3f, 1.2f}, {1.0f, 0.0f}}};
    float _popOutDuration = 0.25f;

    bool _usePlaceHolder = true;
    engine::Ref<engine::SceneObject> _placeholder;

    // Sets the piece off at its character's death; a detached piece is destroyed after
    // `destroyIn` seconds (never when it is not finite).
    void Activate(float destroyIn);

    engine::Rigidbody* Body();

protected:
    void OnStart() override;

private:
    Pool* ThePool();
    engine::Task Life(float seconds);
    engine::Task ChangeColor();
    engine::Task PopOut();

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<Pool> _pool;
    engine::TaskHandle _lifeTask;
    std::vector<engine::Color> _notedColors;
};

}  // namespace freefall
