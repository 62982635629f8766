#pragma once
// Layouts of the game's seven screens and of the pause overlay, on a portrait reference
// of 540 x 960 units. Each screen is a menu object with a body that transitions animate
// and, inside it, a rectangle kept within the device's safe area that holds the widgets.
// The builders add the screen components; the interface builder wires the rest.
#include "engine/Math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class GamePause;
class GameUiLabels;

class GameScreens {
public:
    static constexpr engine::Vector2 REFERENCE_SIZE{540.0f, 960.0f};

    // The menu's object, its body, and inside the body a full-screen backdrop and the
    // safe rectangle drawn over it.
    struct Frame {
        engine::SceneObject* menu = nullptr;
        engine::SceneObject* body = nullptr;
        engine::SceneObject* backdrop = nullptr;
        engine::SceneObject* safe = nullptr;
    };

    static Frame BlackScreen(engine::World& world, engine::SceneObject& root);
    static Frame StartScreen(engine::World& world, engine::SceneObject& root, GameUiLabels& labels);
    static Frame LevelScreen(engine::World& world, engine::SceneObject& root, GameUiLabels& labels,
                             GamePause& pause);
    static Frame MoveTutorial(engine::World& world, engine::SceneObject& root);
    static Frame AimTutorial(engine::World& world, engine::SceneObject& root);
    static Frame VictoryScreen(engine::World& world, engine::SceneObject& root, GameUiLabels& labels);
    static Frame DefeatScreen(engine::World& world, engine::SceneObject& root, GameUiLabels& labels);
    // Above every screen, below the menus' input blocker; hidden until the game pauses.
    static engine::SceneObject& PauseOverlay(engine::World& world, engine::SceneObject& root,
                                             GamePause& pause);
};

}  // namespace freefall
