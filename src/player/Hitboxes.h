#pragma once
// The hit zones of one body, switched together. Every hit on any zone is forwarded
// once, unchanged, through OnHit to the body's owner, which applies the damage.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "player/HitData.h"

namespace freefall {

class Hitbox;

class Hitboxes : public engine::Component {
public:
    // Setting the value the zones already have does nothing.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);
    bool IgnoreObstacles() const { return _ignoreObstacle; }
    void SetIgnoreObstacles(bool ignore);

    const std::vector<engine::Ref<Hitbox>>& Zones() const { return _hitboxes; }

    engine::Event<const HitData&> OnHit;

    // Authored; when empty, every zone in the children is gathered at creation.
    std::vector<engine::Ref<Hitbox>> _hitboxes;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ForwardHit(const HitData& hitData);

    bool _isEnabled = false;
    bool _ignoreObstacle = false;
};

}  // namespace freefall
