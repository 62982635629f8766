#pragma once
// Places the aiming reticle for one level's camera: a frame on a level plane above the
// player, where the "Shoot" view's line of sight crosses it, turned so that its x and y
// run with the screen's right and up. The plane is level like the world pointer's, so a
// finger's movement moves the reticle across it and never towards or away from the
// camera. The reticle's box is the part of that plane the screen shows (the x range
// follows the screen's shape), and its factor keeps it under the finger whatever height
// the world pointer's plane has. Ring and hit marker sprites
// are white, tinted by the reticle's colours (turning red on a locked target).
#include "content/player/PlayerTuning.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Aim;
class CameraOperator;
class Player;
struct LevelParts;

struct ReticlePlacement {
    engine::Vector3 frameCenter{0.0f};
    engine::Quaternion frameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 cameraPosition{0.0f};
    float distance = 1.0f;  // from the camera to the frame along its line of sight
};

class ReticleBuilder {
public:
    static constexpr const char* FRAME = "Aim Frame";
    static constexpr const char* RETICLE = "Reticle";
    static constexpr const char* HIT_MARKER = "Hit Marker";
    static constexpr const char* SHOOT_VIEW = "Shoot";

    // Where the frame goes for the camera rig in `parts` (without a "Shoot" view: straight
    // above `playerAt`, seen from below).
    static ReticlePlacement Place(const LevelParts& parts, const PlayerTuning::Reticle& tuning,
                                  const engine::Vector3& playerAt);
    // Where the ray through a viewport point (0..1, for a screen of `aspect` width / height)
    // meets the frame's plane, in the frame's x and y.
    static engine::Vector2 OnFrame(const ReticlePlacement& placement, float fieldOfView, float aspect,
                                   const engine::Vector2& viewport);
    // The box's y range: the frame's part under the middle `heightFraction` of the screen.
    static engine::Vector2 ClampY(const ReticlePlacement& placement, float fieldOfView, float heightFraction);
    // Half-width of the box over screen height / width: `widthFraction` of the screen's width
    // across its middle row, and never past the screen's edge on the nearest row of the box.
    static engine::AnimationCurve ClampXCurve(const ReticlePlacement& placement, float fieldOfView,
                                              float widthFraction, float heightFraction);

    // Builds the live reticle under `parts.root`, aiming for `player` and ignoring its body.
    static Aim& Build(LevelParts& parts, const PlayerTuning& tuning, Player& player);
};

}  // namespace freefall
