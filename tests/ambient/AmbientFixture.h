#pragma once
// A headless world stepped in whole frames of 1/60 s, with objects made inactive so that
// tests can author components before they are created.
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace ambient_test {

class AmbientFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};

    // An inactive object: add and author components, then SetActive(true).
    engine::SceneObject& MakeInactive(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = world.CreateObject(name, parent);
        object.SetActive(false);
        return object;
    }

    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    double Now() const { return world.GetTime().GameTime(); }
};

}  // namespace ambient_test
