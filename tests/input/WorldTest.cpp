#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "TouchFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "input/World.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A camera at the origin looking along +z at a thin plane whose front face is at z 9.995;
// the pointer sits behind the camera, so its distance to the plane bounds every ray well.
class WorldPointerTest : public TouchFixture {
protected:
    static constexpr float PLANE_FACE = 9.995f;

    void SetUp() override {
        TouchFixture::SetUp();
        StartHandler();
        camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& planeObject = world.CreateObject("Plane");
        planeObject.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        plane = &planeObject.AddComponent<engine::BoxCollider>(Vector3{planeSize, planeSize, 0.01f});
        plane->SetEnabled(false);
        engine::SceneObject& pointerObject = world.CreateObject("Pointer");
        pointerObject.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        pointer = &pointerObject.AddComponent<InputUtils::World>();
        pointer->WorldPlane = plane;
        pointer->OnInputChanged.Add([this](Vector3 input) { announced.push_back(input); });
    }

    // Where the ray through `pixel` meets the plane's face.
    Vector3 OnPlane(Vector2 pixel) const {
        const engine::Ray ray = camera->ScreenPointToRay(Vector3(pixel, 0.0f));
        return ray.GetPoint((PLANE_FACE - ray.origin.z) / ray.direction.z);
    }

    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(engine::Distance(actual, expected), 0.0f, 1e-3f)
            << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") against (" << expected.x << ", "
            << expected.y << ", " << expected.z << ")";
    }

    float planeSize = 40.0f;
    engine::Camera* camera = nullptr;
    engine::BoxCollider* plane = nullptr;
    InputUtils::World* pointer = nullptr;
    std::vector<Vector3> announced;
};

class SmallPlaneTest : public WorldPointerTest {
protected:
    SmallPlaneTest() { planeSize = 2.0f; }
};

}  // namespace

TEST_F(WorldPointerTest, EachHeldFrameCarriesOnlyThatFramesDisplacementOnThePlane) {
    int starts = 0, ends = 0;
    pointer->OnStartInput.Add([&] { ++starts; });
    pointer->OnEndInput.Add([&] { ++ends; });
    EXPECT_EQ(InputUtils::World::Instance(), pointer);
    EXPECT_EQ(pointer->Camera(), camera);  // the main camera when none is assigned

    const std::vector<Vector2> path = {{270, 480}, {300, 500}, {360, 420}, {360, 420}, {150, 700}};
    Touches().BeginTouch(0, path[0]);
    world.StepFixed(1);
    EXPECT_TRUE(pointer->IsOn());
    EXPECT_EQ(pointer->Input(), Vector3(0.0f));
    EXPECT_EQ(starts, 1);
    Vector3 travelled(0.0f);
    for (size_t i = 1; i < path.size(); ++i) {
        Touches().MoveTouch(0, path[i]);
        world.StepFixed(1);
        ExpectNear(pointer->Input(), OnPlane(path[i]) - OnPlane(path[i - 1]));
        travelled += pointer->Input();
    }
    ExpectNear(travelled, OnPlane(path.back()) - OnPlane(path.front()));
    Touches().EndTouch(0);
    world.StepFixed(1);
    EXPECT_FALSE(pointer->IsOn());
    EXPECT_EQ(pointer->Input(), Vector3(0.0f));
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(announced.size(), path.size() + 1);
    EXPECT_EQ(announced.front(), Vector3(0.0f));
    EXPECT_EQ(announced.back(), Vector3(0.0f));
    // The plane was cast against without ever joining the physics world.
    EXPECT_FALSE(plane->Enabled());
    EXPECT_FALSE(plane->InPhysicsWorld());
}

TEST_F(SmallPlaneTest, AFrameThatMissesThePlaneKeepsTheLastPoint) {
    // The plane spans x and y -1..1 at 10 units: 50 pixels either side of the centre hit it.
    const Vector2 centre(270, 480), off(520, 480), back(300, 480);
    ASSERT_EQ(pointer->GetWorld(off), Vector3(0.0f));  // nothing met yet
    Touches().BeginTouch(0, centre);
    world.StepFixed(1);
    Touches().MoveTouch(0, off);
    world.StepFixed(1);
    EXPECT_EQ(pointer->Input(), Vector3(0.0f));
    ExpectNear(pointer->GetWorld(off), OnPlane(centre));
    Touches().MoveTouch(0, back);
    world.StepFixed(1);
    ExpectNear(pointer->Input(), OnPlane(back) - OnPlane(centre));

    // A touch-down off the plane starts from the last point too.
    Touches().EndTouch(0);
    world.StepFixed(1);
    Touches().BeginTouch(0, off);
    world.StepFixed(1);
    Touches().MoveTouch(0, centre);
    world.StepFixed(1);
    ExpectNear(pointer->Input(), OnPlane(centre) - OnPlane(back));
}

TEST_F(WorldPointerTest, WithoutPlaneOrCameraTheFingerDoesNotMove) {
    LogCapture log;
    pointer->WorldPlane = nullptr;
    Drag(0, {270, 480}, {400, 600}, 3);
    for (const Vector3& input : announced) EXPECT_EQ(input, Vector3(0.0f));
    EXPECT_TRUE(log.Warnings().empty());

    pointer->WorldPlane = plane;
    world.Destroy(camera->Owner());
    world.StepFixed(1);
    announced.clear();
    Drag(0, {270, 480}, {400, 600}, 3);
    for (const Vector3& input : announced) EXPECT_EQ(input, Vector3(0.0f));
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[InputUtils.World] No camera for the world ray; no world point"});
}

TEST_F(WorldPointerTest, TheRayReachesAsFarAsThePointerIsFromThePlane) {
    struct Case {
        float planeZ;
        float pointerZ;
        bool hits;
    };
    // The face is 0.005 nearer than the plane's position; the ray starts on the camera's near
    // plane, 0.3 ahead of it.
    const Case cases[] = {
        {10.0f, 1.0f, false},  // 9 units reach 9.3, though 9 squared would reach far past the face
        {10.0f, -0.5f, true},  // 10.5 units
        {0.8f, 0.3f, true},    // 0.5 units reach 0.8; 0.5 squared would stop at 0.55
        {0.8f, 0.4f, false},   // 0.4 units reach 0.7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane at " << c.planeZ << ", pointer at " << c.pointerZ);
        plane->GetTransform().SetPosition({0.0f, 0.0f, c.planeZ});
        pointer->GetTransform().SetPosition({0.0f, 0.0f, c.pointerZ});
        const Vector3 found = pointer->GetWorld({270, 480});
        if (c.hits) {
            EXPECT_NEAR(found.z, c.planeZ - 0.005f, 1e-3f);
        } else {
            EXPECT_EQ(found, Vector3(0.0f));  // no point met yet
        }
    }
}

TEST_F(WorldPointerTest, OneShotActionsRunOnceAndKeepWhatTheyRegister) {
    std::vector<std::string> calls;
    pointer->SingleActionOnDown.Add([&] {
        calls.push_back("down");
        pointer->SingleActionOnDown.Add([&] { calls.push_back("next down"); });
    });
    pointer->SingleActionOnUp.Add([&] { calls.push_back("up"); });
    Drag(0, {270, 480}, {300, 480}, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    Drag(0, {270, 480}, {300, 480}, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "next down"}));
    Drag(0, {270, 480}, {300, 480}, 2);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(WorldPointerTest, AFingerThatGoesDownOverTheInterfaceIsLeftToItUntilItLifts) {
    // A button-sized widget in the lower-left corner of an overlay canvas.
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& button = world.CreateObject("Button", &canvas);
    auto& rect = button.AddComponent<engine::LayoutRect>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta({100.0f, 100.0f});
    button.AddComponent<engine::Image>();
    int downs = 0;
    pointer->SingleActionOnDown.Add([&] { ++downs; });

    // Unfiltered, a touch over the widget is the pointer's as well.
    Touches().BeginTouch(0, {50, 50});
    world.StepFixed(1);
    EXPECT_EQ(downs, 1);
    Touches().EndTouch(0);
    world.StepFixed(1);

    pointer->_ignoreTouchesOverInterface = true;
    pointer->SingleActionOnDown.Add([&] { ++downs; });
    announced.clear();
    Touches().BeginTouch(0, {50, 50});
    world.StepFixed(1);
    Touches().MoveTouch(0, {300, 400});  // dragged off the widget: still not the pointer's
    world.StepFixed(1);
    Touches().EndTouch(0);
    world.StepFixed(1);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(pointer->IsOn());

    // The next finger, away from the interface, is followed again.
    Touches().BeginTouch(0, {300, 400});
    world.StepFixed(1);
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(pointer->IsOn());
}
