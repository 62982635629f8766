#include "devtools/bot/BotSkill.h"

#include "engine/Math.h"

namespace freefall {

BotSkill BotSkill::From(float skill) {
    const float s = engine::Clamp01(skill);
    BotSkill made;
    made.reactionDelay = engine::Lerp(0.6f, 0.05f, s);
    made.aimErrorPixels = engine::Lerp(70.0f, 4.0f, s);
    made.fingerSpeed = engine::Lerp(500.0f, 1200.0f, s);
    made.dodgeMargin = engine::Lerp(-0.3f, 0.05f, s);
    return made;
}

}  // namespace freefall
