#pragma once
// Turns the head and eyes towards a watch target through the look-at solver on the same
// object, fading the old target out and the new one in over the transition time each.
// Either a target is forced (and automatic choice is off for good), or every physics
// step the nearest watch candidate in front of the object is chosen.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ik/LookAtIK.h"

namespace freefall {

class IkLookAt : public engine::Component {
public:
    float _watchMaxAngle = 90.0f;  // degrees off this object's forward a candidate may be
    float _transitionTime = 1.0f;  // seconds of each fade, out and in
    // Shapes each fade: progress 0..1 in, 0..1 out.
    engine::AnimationCurve _transitionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _headWeight = 1.0f;
    float _eyesWeight = 1.0f;
    // Choose the watch target automatically every physics step.
    bool Refresh = true;

    bool IsEnabled() const { return _isEnabled; }
    // Off, automatic choice lets go of the current target (the component itself stays enabled).
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool IsTransitioning() const { return _isTransitioning; }

    // Looks at `target` (null: at nothing) and turns automatic choice off for good.
    void ForceWatchTarget(engine::SceneObject* target);
    // Empties the watch list and lets go of the current target.
    void ClearWatchTargets();
    void AddWatchTarget(engine::SceneObject* target);
    void RemoveWatchTarget(engine::SceneObject* target);
    const std::vector<engine::Ref<engine::SceneObject>>& WatchTargets() const { return _watch; }

    void SaveWatchGroup();
    // Clears the watch targets, then adds back the saved ones.
    void LoadWatchGroup();
    void RemoveFromSave(engine::SceneObject* target);

    engine::LookAtIK* Solver() const { return _lookAtIK.Get(); }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void ChangeWatchTarget(engine::SceneObject* target);
    struct Weights {
        float head = 0.0f;
        float eyes = 0.0f;
        float position = 0.0f;
    };

    engine::Task Transitioning(engine::Ref<engine::SceneObject> target);
    // Every physics step for the transition time, eases the solver's weights from `from`
    // to `to` along the transition curve; stops early if the solver goes away.
    engine::Task Fading(Weights from, Weights to);
    void SetWeights(const Weights& weights);
    engine::SceneObject* ChooseWatchTarget() const;

    engine::Ref<engine::LookAtIK> _lookAtIK;
    std::vector<engine::Ref<engine::SceneObject>> _watch;
    std::vector<engine::Ref<engine::SceneObject>> _savedWatchGroup;
    bool _isTransitioning = false;
    bool _isEnabled = true;
    engine::TaskHandle _transitioner;
};

}  // namespace freefall
