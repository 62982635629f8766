#pragma once
// What a player of the game sees on the glass, frame by frame: which screen is up, the
// diver, the reticle, the rising planes (where each one will cross the diver's height,
// guessed from how it has moved so far) and the enemies, all in screen pixels through
// the level's camera. The autoplay bot decides from this alone.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace freefall {

class LevelInfo;

class BotEyes {
public:
    enum class Screen { Nothing, Start, MoveTutorial, AimTutorial, Victory, Defeat, Playing };

    struct Plane {
        int64_t id = 0;
        engine::Vector2 crossing{0.0f};    // where it will pass the diver's height, pixels
        engine::Vector2 halfSpan{0.0f};    // from there to the end of a wing, pixels
        engine::Vector2 halfLength{0.0f};  // from there to its nose, pixels
        double seenFor = 0.0;              // seconds since its marker or itself first showed
    };
    struct Foe {
        int64_t id = 0;
        engine::Vector2 at{0.0f};
        float distance = 0.0f;  // to the diver, in the world: the nearer looks bigger and closer
    };

    // Looks at the world as it stands after `delta` seconds of real time since the last look.
    void Look(engine::World& world, double delta);
    // Forgets what it tracked (a new level).
    void Forget();

    Screen Shown() const { return m_screen; }
    LevelInfo* Run() const { return m_run.Get(); }
    engine::Camera* Camera() const { return m_camera; }
    bool DiverShown() const { return m_diverShown; }
    const engine::Vector2& Diver() const { return m_diver; }
    // Pixels per world unit around the diver, from the camera's projection.
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    bool ReticleShown() const { return m_reticleShown; }
    const engine::Vector2& Reticle() const { return m_reticle; }
    const std::vector<Plane>& Planes() const { return m_planes; }
    const std::vector<Foe>& Foes() const { return m_foes; }

private:
    struct Track {
        int64_t id = 0;
        engine::Vector3 last{0.0f};
        engine::Vector3 velocity{0.0f};
        double seenFor = 0.0;
        double unmovedFor = 0.0;
        bool fresh = false;
    };
    Screen LookAtScreens() const;
    void LookAtPlanes(double delta, const engine::Vector3& diver);
    void LookAtFoes(const engine::Vector3& diver);
    bool OnScreen(const engine::Vector3& world, engine::Vector2& pixel) const;

    Screen m_screen = Screen::Nothing;
    engine::Ref<LevelInfo> m_run;
    engine::Camera* m_camera = nullptr;
    bool m_diverShown = false;
    engine::Vector2 m_diver{0.0f};
    float m_pixelsPerUnit = 0.0f;
    bool m_reticleShown = false;
    engine::Vector2 m_reticle{0.0f};
    std::vector<Track> m_tracks;
    std::vector<Plane> m_planes;
    std::vector<Foe> m_foes;
};

}  // namespace freefall
