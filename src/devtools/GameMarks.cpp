#include "devtools/GameMarks.h"

#include "ambient/Rotator.h"
#include "devtools/Tessiv.h"
#include "player/HealthBar.h"

namespace Tessiv {

void RegisterGameMarks() {
    using freefall::HealthBar;
    using freefall::Rotator;

    DescribeEnum<Rotator::Axis>("Axis",
                                {{"X", Rotator::Axis::X}, {"Y", Rotator::Axis::Y}, {"Z", Rotator::Axis::Z}});
    Mark<Rotator>()
        .Field("_speed", &Rotator::_speed, Command(0.25f))
        .Field("_aroundAxis", &Rotator::_aroundAxis)
        .Field("_playWhenActivated", &Rotator::_playWhenActivated)
        .Method("Play", &Rotator::Play, Command("Restarts the spin"))
        .Method("Stop", &Rotator::Stop, Command("Stops the spin"));

    Mark<HealthBar>()
        .Field("_refreshTime", &HealthBar::_refreshTime, Command(0.0f, 1.0f))
        .Field("_hideIfZero", &HealthBar::_hideIfZero)
        .Method("Refresh", &HealthBar::Refresh, Command("Slides the bar to a value from 0 to 1"),
                Param("value", 1.0f))
        .Method("Show", &HealthBar::Show, Command("Fades the bar in"))
        .Method("Hide", &HealthBar::Hide, Command("Fades the bar out"));
}

}  // namespace Tessiv
