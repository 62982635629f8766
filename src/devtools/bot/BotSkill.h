#pragma once
// How well the autoplay bot plays, from one number: 0 is a slow, clumsy player, 1 a sharp
// one. The bot reads the screen through these limits, so a weak bot loses where a
// strong one wins.
namespace freefall {

struct BotSkill {
    // Seconds between seeing something and acting on it; the bot also decides again only
    // this often, holding its last decision in between.
    float reactionDelay = 0.05f;
    // Pixels by which an aim misses the enemy's centre, at most; drawn anew at every decision.
    float aimErrorPixels = 4.0f;
    // How fast the finger can travel across the glass, pixels per second.
    float fingerSpeed = 1200.0f;
    // Extra clearance kept from a plane's predicted path, in world units.
    float dodgeMargin = 0.15f;

    // 0..1, clamped.
    static BotSkill From(float skill);
};

}  // namespace freefall
