#pragma once
// Whether the screen may dim and sleep while the game runs. By default the device's
// own setting decides; a game that plays without touches (auto ads, replays) can keep
// it awake. On desktop this is the screen saver, once the video system is up.
namespace engine {

class ScreenSleep {
public:
    static void SetNeverSleep(bool neverSleep);
    // True while the game keeps the screen awake.
    static bool NeverSleep() { return s_neverSleep; }

private:
    static inline bool s_neverSleep = false;
};

}  // namespace engine
