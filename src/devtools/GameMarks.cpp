/*
 * Fills the inspector's mark tables with the members of the game's components that can be tuned or
 * called at run time. Mark finds or makes the table of one component type, and the calls chained
 * on it store typed accessors there. No instance is touched here; Scan later matches the tables to
 * live components.
 */
#include "devtools/GameMarks.h"

#include "ambient/Rotator.h"
#include "devtools/Tessiv.h"
#include "game/GameController.h"
#include "player/HealthBar.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "player/Weapon.h"

namespace Tessiv {

void RegisterGameMarks() {
    using freefall::GameController;
    using freefall::HealthBar;
    using freefall::Player;
    using freefall::Rotator;
    using freefall::Shoot;

    // Without this entry _aroundAxis would read as Unsupported, and BuildCard would log a warning
    // and leave it off the card.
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

    // How far and how briskly the body wanders while aiming.
    Mark<Player>()
        .Field("_moveNoiseFactor", &Player::_moveNoiseFactor)
        .Field("_moveNoiseDurationBounds", &Player::_moveNoiseDurationBounds);

    // The rate lives on the gun's weapon asset, shared by every gun that fires it.
    Mark<Shoot>().Property<float>(
        "Firerate",
        [](const Shoot& shoot) {
            // A gun with no weapon reads as 0, so the property still yields a float and gets past
            // BuildCard's Unsupported check.
            return shoot.GetWeapon() != nullptr ? shoot.GetWeapon()->Firerate() : 0.0f;
        },
        [](Shoot& shoot, const float& rate) {
            // The negated comparison turns NaN away too, which `rate < 0.0f` would let through to
            // the shared asset.
            if (shoot._weapon == nullptr || !(rate >= 0.0f)) return false;
            shoot._weapon->SetFirerate(rate);
            return true;
        },
        Command(0.0f, 20.0f));

    Mark<GameController>().Method("JumpToLevel", &GameController::JumpToLevel,
                                  Command("Saves a level (1 is the first) as the progress and loads it"),
                                  Param("level", 1));
}

}  // namespace Tessiv
