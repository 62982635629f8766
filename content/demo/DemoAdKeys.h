#pragma once
// Lets the demo try the desktop ad simulation from the keyboard: I shows an
// interstitial, R a rewarded video, B toggles the banner.
#include "engine/Component.h"

namespace freefall {

class DemoAdKeys : public engine::Component {
public:
    int rewardsEarned = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Task Preparing();
};

}  // namespace freefall
