#pragma once
// A headless world with a small marked component, for the inspector's tests.
#include <string>

#include "devtools/Tessiv.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace devtools_test {

enum class Mode { Calm = 0, Busy = 4, Wild = 9 };

struct Gadget {
    int parts = 0;
};

// Marked members of every kind the panel edits, plus one it does not.
class Tunable : public engine::Component {
public:
    float drift = 1.0f;   // step 0.5: counter
    float glide = 0.25f;  // range 0..2: slider
    float loose = 3.0f;   // no hints: text field
    int rate = 4;         // range 0..10: slider
    int lives = 3;        // step 1: counter
    int score = 7;        // no hints: text field
    std::string title = "hello";
    bool armed = false;
    Mode mode = Mode::Busy;
    engine::Vector2 offset{1.0f, 2.0f};
    engine::Vector3 aim{0.0f, 1.0f, 0.0f};
    Gadget gadget;

    int jumps = 0;
    int lastLevel = -1;
    std::string lastName;
    bool lastFlag = true;
    Mode lastMode = Mode::Wild;
    float lastScale = 0.0f;

    void JumpToLevel(int level) {
        ++jumps;
        lastLevel = level;
    }
    void Greet(std::string name, bool flag, Mode mode, float scale) {
        lastName = std::move(name);
        lastFlag = flag;
        lastMode = mode;
        lastScale = scale;
    }

    static void RegisterMarks() {
        Tessiv::DescribeEnum<Mode>("Mode",
                                   {{"Calm", Mode::Calm}, {"Busy", Mode::Busy}, {"Wild", Mode::Wild}});
        Tessiv::Mark<Tunable>()
            .Field("drift", &Tunable::drift, Tessiv::Command(0.5f))
            .Field("glide", &Tunable::glide, Tessiv::Command(0.0f, 2.0f))
            .Field("loose", &Tunable::loose)
            .Field("rate", &Tunable::rate, Tessiv::Command(0, 10))
            .Field("lives", &Tunable::lives, Tessiv::Command(1))
            .Field("score", &Tunable::score)
            .Field("title", &Tunable::title)
            .Field("armed", &Tunable::armed)
            .Field("mode", &Tunable::mode)
            .Field("offset", &Tunable::offset)
            .Field("aim", &Tunable::aim)
            .Field("gadget", &Tunable::gadget)
            .Method("JumpToLevel", &Tunable::JumpToLevel, Tessiv::Command("Skips to a level"),
                    Tessiv::Param("level", 3))
            .Method("Greet", &Tunable::Greet, Tessiv::Command("Says hello"), Tessiv::Param("name"),
                    Tessiv::Param("flag"), Tessiv::Param("mode"), Tessiv::Param("scale"));
    }
};

struct DevtoolsFixture {
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};

    DevtoolsFixture() { Tunable::RegisterMarks(); }
    // Some panel tests size the screen as a window would; the size is the process's.
    ~DevtoolsFixture() { engine::Screen::Reset(); }

    Tunable& MakeTunable(const std::string& name) { return world.CreateObject(name).AddComponent<Tunable>(); }
};

}  // namespace devtools_test
