/*
 * Moves the hint's rectangle around its centre as a function of real time, without keeping any
 * state between frames.
 */
#include "content/ui/TutorialHint.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/LayoutRect.h"

namespace freefall {

void TutorialHint::OnUpdate() {
    engine::LayoutRect* rect = Owner().GetComponent<engine::LayoutRect>();
    if (rect == nullptr || !(_period > 0.0f)) return;
    const double angle =
        GetWorld().GetTime().RealTime() / static_cast<double>(_period) * 2.0 * std::numbers::pi;
    // A quarter through the period x is at full reach and y at zero; an eighth through, y peaks.
    const engine::Vector2 offset(static_cast<float>(std::sin(angle)) * _amplitude.x,
                                 static_cast<float>(std::sin(2.0 * angle)) * _amplitude.y);
    rect->SetAnchoredPosition(_centre + offset);
}

}  // namespace freefall
