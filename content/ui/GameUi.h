#pragma once
// The game's interface, built into the boot scene: the menu manager with the seven
// screens (black, start, level, the two tutorials, victory, defeat) drawn in the game's
// font and palette, their transitions, and the pause overlay.
namespace engine {
class World;
}

namespace VelmoraTools::Menus {
class MenuManager;
}

namespace freefall {

class GamePause;

struct GameUi {
    VelmoraTools::Menus::MenuManager* menus = nullptr;
    GamePause* pause = nullptr;
};

// Builds the interface under a new root object of the scene being built.
GameUi BuildGameUi(engine::World& world);

}  // namespace freefall
