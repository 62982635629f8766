/*
 * Builds one object each for the intro and the outro, holding a switched-off camera, a sweep and
 * an agent, then registers both agents with a Cinematics component. The agent's start event plays
 * the sweep, and the sweep moves the object that carries the camera. Lens values and the operator
 * come from the level parts, so the camera rig has to be built before this runs.
 */
#include "content/sky/CinematicsBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "camera/CameraOperator.h"
#include "content/scenes/LevelParts.h"
#include "content/sky/CameraSweep.h"
#include "engine/SceneObject.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/render/Camera.h"
#include "game/CinematicAgent.h"
#include "game/Cinematics.h"

namespace freefall {

namespace {

engine::Vector3 RigPointToVector(const CameraRigTuning::Point& point) {
    return {point[0], point[1], point[2]};
}

// `handOver` sets two things that belong together: the sweep passes its pose to the game camera,
// and the object is kept afterwards because that pose is anchored on it. The setup lambdas hold
// references to the arguments, so the object is built before returning.
CinematicAgent& BuildAgent(LevelParts& parts, const std::string& name, const CameraRigTuning::Sweep& sweep,
                           const engine::Camera& gameCamera, bool handOver) {
    engine::SceneObject& agent =
        engine::TemplateBuilder(*parts.world, name)
            .Add<engine::Camera>([&gameCamera](engine::Camera& lens) {
                // The lens is copied so that switching cameras does not change the zoom. It is
                // copied once, so later changes to the game camera's lens do not reach it.
                lens.SetFieldOfView(gameCamera.FieldOfView());
                lens.SetClipPlanes(gameCamera.NearClipPlane(), gameCamera.FarClipPlane());
                lens.SetClearFlags(engine::CameraClearFlags::Skybox);
                // Drawn over the game camera while the sequence plays; off until then.
                lens.SetDepth(gameCamera.Depth() + 1.0f);
                lens.SetEnabled(false);
            })
            .Add<CameraSweep>([&parts, &sweep, handOver](CameraSweep& move) {
                move._operator = parts.cameraOperator;
                move._fromView = sweep.fromView;
                move._fromOffset = RigPointToVector(sweep.fromOffset);
                move._toView = sweep.toView;
                move._toOffset = RigPointToVector(sweep.toOffset);
                move._duration = sweep.duration;
                move._handOverAtEnd = handOver;
            })
            .Add<CinematicAgent>([&sweep, handOver](CinematicAgent& sequence) {
                // The camera and the sweep are looked up on the agent's own object, so both are
                // added ahead of it.
                sequence.SetCamera(sequence.GetComponent<engine::Camera>());
                // The sequence lasts at least as long as its move, otherwise it could end before
                // the hand-over. The default outro gives max(4.0, 3.5) = 4.0, which leaves half a
                // second of stillness, while a full duration of 2.0 would be raised to 3.5.
                sequence.SetFullDuration(std::max(sweep.fullDuration, sweep.duration));
                // The game camera takes over the outro's last pose from its object.
                sequence.SetDestroyAtEnd(!handOver);
                CinematicAgent::CinematicEvent start;
                start.Parameter = "CameraSweep";
                // The sweep does not start by itself; this event is what calls Play.
                start.AdditionalEvent.Add(sequence.GetComponent<CameraSweep>(), &CameraSweep::Play);
                sequence.SetCinematicEvents({start});
            })
            .BuildObject(parts.root);
    return *agent.GetComponent<CinematicAgent>();
}

}  // namespace

void CinematicsBuilder::Build(LevelParts& parts, const CameraRigTuning& tuning) {
    CinematicAgent& intro = BuildAgent(parts, INTRO, tuning.intro, *parts.camera, false);
    CinematicAgent& outro = BuildAgent(parts, OUTRO, tuning.outro, *parts.camera, true);
    // The component gets an object of its own, so it does not vanish with the intro, which is
    // destroyed at its end.
    engine::SceneObject& holder = parts.world->CreateObject(CINEMATICS, parts.root);
    Cinematics& cinematics = holder.AddComponent<Cinematics>();
    cinematics.SetCinematicAgents({engine::Ref<CinematicAgent>(&intro), engine::Ref<CinematicAgent>(&outro)});
    parts.cinematics = &cinematics;
}

}  // namespace freefall
