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

    // Places on the diver's level (the horizontal plane it falls in), as the glass shows
    // them through the camera's perspective: x to the right, y up the glass (the diver's
    // forward), in world units, so sizes do not shrink with distance as pixels do.
    struct Plane {
        int64_t id = 0;
        engine::Vector2 crossing{0.0f};    // where it will pass the diver's height
        engine::Vector2 halfSpan{0.0f};    // from there to the end of a wing, laid level
        engine::Vector2 halfLength{0.0f};  // from there to its nose, laid level
        // Where its middle is, from the crossing, as it comes within touching height of the
        // diver and as it leaves that height again: it climbs at a slant, so it sweeps a
        // longer stretch than its own length.
        engine::Vector2 sweepIn{0.0f};
        engine::Vector2 sweepOut{0.0f};
        double seenFor = 0.0;     // seconds since its marker or itself first showed
        double crossingIn = 0.0;  // seconds until it reaches the diver's height; 0 once there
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
    // The diver on its level, and its own half-size there: half its width and its length.
    const engine::Vector2& DiverOnLevel() const { return m_diverOnLevel; }
    static engine::Vector2 DiverHalfSize();
    // A point of the glass, pixels, on the diver's level, and back.
    engine::Vector2 OnLevel(const engine::Vector2& pixel) const;
    engine::Vector2 ToScreen(const engine::Vector2& onLevel) const;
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
        int movesAbove = 0;  // moves seen at or above the diver's height
    };
    Screen LookAtScreens() const;
    void LookAtPlanes(double delta, const engine::Vector3& diver);
    void LearnCrossing(Track& track, const engine::Vector3& nose);
    void LookAtFoes(const engine::Vector3& diver);
    bool OnScreen(const engine::Vector3& world, engine::Vector2& pixel) const;
    // The camera's own sum (Camera::WorldToScreenPoint) on matrices taken once per look:
    // the bot projects hundreds of points a frame while the camera stays put.
    engine::Vector3 Project(const engine::Vector3& world) const;
    // Where a world point shows, read back onto the diver's level.
    engine::Vector2 SeenOnLevel(const engine::Vector3& world) const;

    Screen m_screen = Screen::Nothing;
    engine::Ref<LevelInfo> m_run;
    engine::Camera* m_camera = nullptr;
    engine::Matrix4 m_view{1.0f};
    engine::Matrix4 m_viewProjection{1.0f};
    engine::Vector4 m_pixelRect{0.0f};
    bool m_diverShown = false;
    engine::Vector2 m_diver{0.0f};
    float m_pixelsPerUnit = 0.0f;
    bool m_reticleShown = false;
    engine::Vector2 m_reticle{0.0f};
    engine::Vector2 m_diverOnLevel{0.0f};
    float m_diverHeight = 0.0f;
    // Learnt from the planes gone by: how far a plane drifts along its nose per unit it
    // climbs after the crossing, and how long one takes from showing to the crossing.
    float m_exitLean = 1.0f;
    double m_riseTime = 0.0;
    std::vector<Track> m_tracks;
    std::vector<Plane> m_planes;
    std::vector<Foe> m_foes;
};

}  // namespace freefall
