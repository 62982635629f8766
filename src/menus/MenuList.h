#pragma once
// The game's screens as the menu manager knows them, one reference each. The screen
// classes belong to the game, so the references are kept as menus and the accessors
// take the screen class: menuList.VictoryScreen<freefall::VictoryScreen>(). A menu
// that is not of the asked class reads as null, with an error line.
#include <string_view>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace VelmoraTools::Menus {

class MenuList {
public:
    template <class T = Menu>
    T* AimTutorial() const {
        return As<T>(aimTutorial, "aimTutorial");
    }
    template <class T = Menu>
    T* BlackScreen() const {
        return As<T>(blackScreen, "blackScreen");
    }
    template <class T = Menu>
    T* DefeatScreen() const {
        return As<T>(defeatScreen, "defeatScreen");
    }
    template <class T = Menu>
    T* LevelScreen() const {
        return As<T>(levelScreen, "levelScreen");
    }
    template <class T = Menu>
    T* MoveTutorial() const {
        return As<T>(moveTutorial, "moveTutorial");
    }
    template <class T = Menu>
    T* StartScreen() const {
        return As<T>(startScreen, "startScreen");
    }
    template <class T = Menu>
    T* VictoryScreen() const {
        return As<T>(victoryScreen, "victoryScreen");
    }

    // Authoring.
    void SetAimTutorial(Menu* menu) { aimTutorial = menu; }
    void SetBlackScreen(Menu* menu) { blackScreen = menu; }
    void SetDefeatScreen(Menu* menu) { defeatScreen = menu; }
    void SetLevelScreen(Menu* menu) { levelScreen = menu; }
    void SetMoveTutorial(Menu* menu) { moveTutorial = menu; }
    void SetStartScreen(Menu* menu) { startScreen = menu; }
    void SetVictoryScreen(Menu* menu) { victoryScreen = menu; }

private:
    template <class T>
    static T* As(const engine::Ref<Menu>& menu, std::string_view field) {
        Menu* stored = menu.Get();
        if (stored == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(stored);
        if (typed == nullptr) {
            engine::Log::Error("[MenuList] {0}: '{1}' is not a screen of the asked class", field,
                               stored->ID());
        }
        return typed;
    }

    engine::Ref<Menu> aimTutorial;
    engine::Ref<Menu> blackScreen;
    engine::Ref<Menu> defeatScreen;
    engine::Ref<Menu> levelScreen;
    engine::Ref<Menu> moveTutorial;
    engine::Ref<Menu> startScreen;
    engine::Ref<Menu> victoryScreen;
};

}  // namespace VelmoraTools::Menus
