#include "devtools/bot/BotSkill.h"

#include <cmath>

#include "engine/Math.h"

namespace freefall {

BotSkill BotSkill::From(float skill) {
    const float s = engine::Clamp01(skill);
    BotSkill made;
    // Reaction time drops fastest with the first practice: a middling player reacts in about
    // a quarter of a second, an ordinary person's time, not halfway to a novice's.
    made.reactionDelay = engine::Lerp(0.6f, 0.05f, std::pow(s, 0.65f));
    made.aimErrorPixels = engine::Lerp(70.0f, 4.0f, s);
    made.fingerSpeed = engine::Lerp(500.0f, 1200.0f, s);
    made.dodgeMargin = engine::Lerp(-0.3f, 0.05f, s);
    return made;
}

}  // namespace freefall
