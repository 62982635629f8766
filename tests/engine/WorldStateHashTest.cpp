// Same seed and same input give the same run: a small game-like world is played
// twice and its state fingerprints compared.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/WorldStateHash.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Drops a copy of a ball template at a random spot every few tenths of a second.
class Dropper : public Component {
public:
    Ref<SceneObject> ballTemplate;

protected:
    void OnStart() override { StartTask(Dropping()); }

private:
    Task Dropping() {
        for (int i = 0; i < 8; ++i) {
            const Vector3 spot{Random::Shared().Range(-2.0f, 2.0f), 4.0f,
                               Random::Shared().Range(-2.0f, 2.0f)};
            GetWorld().Instantiate(*ballTemplate, spot, IDENTITY_ROTATION);
            co_await Wait(Random::Shared().Range(0.1f, 0.4f));
        }
    }
};

// Follows the first finger's movement, as the player's steering does.
class Steerer : public Component {
protected:
    void OnUpdate() override {
        const Input& input = InputSystem::Of(GetWorld()).GetInput();
        if (input.TouchCount() == 0) return;
        const Vector2 delta = input.GetTouch(0).deltaPosition * 0.01f;
        GetTransform().Translate({delta.x, 0.0f, delta.y}, Transform::Space::World);
    }
};

uint64_t PlayRun(uint32_t seed) {
    World world(WorldOptions{.seed = seed});
    PhysicsSystem::Of(world);
    InjectedInputSource& touches = InputSystem::Of(world).Injected();

    SceneObject& ground = world.CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});

    SceneObject& ball = world.CreateTemplate("ball");
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    world.CreateObject("dropper").AddComponent<Dropper>().ballTemplate = ball;
    SceneObject& paddle = world.CreateObject("paddle");
    paddle.AddComponent<Steerer>();
    paddle.AddComponent<BoxCollider>();

    for (int frame = 0; frame < 180; ++frame) {
        if (frame == 20) touches.BeginTouch(0, {100.0f, 100.0f});
        if (frame > 20 && frame < 80) touches.MoveTouch(0, {100.0f + 3.0f * frame, 100.0f + frame});
        if (frame == 80) touches.EndTouch(0);
        world.StepFixed(1);
    }
    return WorldStateHash(world);
}

}  // namespace

TEST(WorldStateHashTest, SameSeedAndInputGiveTheSameRun) {
    const uint64_t first = PlayRun(7);
    EXPECT_EQ(PlayRun(7), first);
    EXPECT_NE(PlayRun(8), first);
}
