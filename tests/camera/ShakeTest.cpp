// Camera shakes played through the camera manager: envelopes, stopping, removal, and
// the shakes layered once onto the real camera's view.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "ManagedCameraFixture.h"
#include "camera/Shake.h"
#include "camera/ShakeSystem.h"

namespace managedcam_test {
namespace {

using VelmoraTools::Cameras::CameraManager;
using VelmoraTools::Cameras::NoiseTypes;
using VelmoraTools::Cameras::Shake;
using VelmoraTools::Cameras::ShakeSystem;
using VelmoraTools::Cameras::SmoothTypes;

// Moves and turns the camera away from the origin. There its own view would be the identity, and a
// view that was dropped, applied twice or multiplied in the wrong order could go unnoticed.
class ShakeTest : public ManagedCameraFixture {
protected:
    void SetUp() override {
        cameraObject.GetTransform().SetPosition({1, 2, 3});
        cameraObject.GetTransform().SetRotation(engine::Euler(0, 30, 0));
    }
    // The view is rebuilt from position and rotation with a scale of one, independently of the
    // camera, so it can serve as the expected value.
    engine::Matrix4 OwnView() const {
        const engine::Transform& t = cameraObject.GetTransform();
        return glm::inverse(engine::TRS(t.Position(), t.Rotation(), engine::Vec3::One));
    }
    // What the shakes added to the view this frame.
    engine::Matrix4 Layered() const { return camera.WorldToCameraMatrix() * glm::inverse(OwnView()); }
    // The camera's view is the shakes times its own view, so multiplying by the inverse leaves
    // only the shakes. The matrices are stored by column, and column 3 holds the translation.
    float OffsetX() const { return Layered()[3].x; }
};

void ExpectMatrixNear(const engine::Matrix4& actual, const engine::Matrix4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[column][row], expected[column][row], 1e-3f);
    }
}

TEST_F(ShakeTest, WithoutAShakeTheViewIsTheCamerasOwn) {
    world.StepFixed(3);
    EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());
    ExpectMatrixNear(camera.WorldToCameraMatrix(), OwnView());
}

TEST_F(ShakeTest, ALoopingShakeFadesInOverASecondAndRunsUntilStopped) {
    std::shared_ptr<Shake> shake =
        manager.ShakePlay(SmoothTypes::EaseOut, NoiseTypes::Sin, {1, 0, 0}, {0, 0, 0}, 3.0f);
    // A looping shake fades in: its envelope is a one-second ease-in (constant for ease-out).
    EXPECT_TRUE(shake->loop);
    // No duration was passed to ShakePlay, and that is what makes the shake loop. The one second
    // here is the length of the fade-in, not of the shake.
    EXPECT_FLOAT_EQ(shake->duration, 1.0f);
    EXPECT_EQ(shake->smooth, SmoothTypes::Constant);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(shake->seed[axis], 0.0f);
        EXPECT_LE(shake->seed[axis], 1000.0f);
    }

    std::shared_ptr<Shake> growing =
        manager.ShakePlay(SmoothTypes::EaseInOut, NoiseTypes::Sin, {1, 0, 0}, {0, 0, 0}, 3.0f);
    EXPECT_EQ(growing->smooth, SmoothTypes::EaseIn);
    // Stopping with true removes the shakes without a fade. Both have to be gone before the next
    // part, because the offset measured there is compared with a single shake.
    manager.ShakeStopAll(true);
    world.StepFixed();
    world.StepFixed();
    EXPECT_TRUE(manager.Shakes().empty());
    EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());

    growing = manager.ShakePlay(SmoothTypes::EaseInOut, NoiseTypes::Sin, {1, 0, 0}, {0, 0, 0}, 3.0f);
    const double start = growing->startTime;
    // The expected offset is the envelope times a sine at frequency 3, shifted by the seed that
    // the shake drew. The time is read at each call, so the helper stays valid after stepping.
    const auto expectedX = [&](float amplitude) {
        return amplitude * std::sin(3.0f * static_cast<float>(Now() + growing->seed.x));
    };
    Seconds(0.5);
    // The ease-in follows a quarter of a sine, so after half a second it has already reached
    // sin(pi / 4), about 0.71, and not 0.5.
    const float halfway = static_cast<float>(std::sin((Now() - start) * engine::PI / 2));
    EXPECT_NEAR(OffsetX(), expectedX(halfway), 1e-3f);
    Seconds(1.0);
    // At 1.5 s the fade-in is over and the envelope must hold at 1. The check five seconds later
    // confirms that it neither falls back nor ends.
    EXPECT_NEAR(OffsetX(), expectedX(1.0f), 1e-3f);
    Seconds(5.0);
    EXPECT_NEAR(OffsetX(), expectedX(1.0f), 1e-3f);
    EXPECT_EQ(manager.Shakes().size(), 1u);
    EXPECT_NEAR(Layered()[3].y, 0.0f, 1e-5f);

    // Stopped, it fades out over one second and leaves, handing the view back.
    growing->Stop(false);
    EXPECT_EQ(growing->smooth, SmoothTypes::EaseOut);
    Seconds(0.5);
    EXPECT_FALSE(growing->IsDone());
    // Stop restarts the shake's clock, so the elapsed time is taken from its current startTime and
    // not from the value saved above. Half a second into the fade about 0.29 of the amplitude is
    // left.
    const float fading = 1.0f - static_cast<float>(std::sin((Now() - growing->startTime) * engine::PI / 2));
    EXPECT_NEAR(OffsetX(), expectedX(fading), 1e-3f);
    // Together with the half second before, this makes 1.05 s, just past the end of the fade.
    Seconds(0.55);
    EXPECT_TRUE(growing->IsDone());
    EXPECT_TRUE(manager.Shakes().empty());
    EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());
    ExpectMatrixNear(camera.WorldToCameraMatrix(), OwnView());
}

TEST_F(ShakeTest, AnAssetPlaysAsACopyAndStaysAsAuthored) {
    const Shake asset = Shake::Create(SmoothTypes::EaseInOut, NoiseTypes::Perlin, {1, 1, 0}, {0, 0, 0}, 2.0f);
    EXPECT_TRUE(asset.loop);
    EXPECT_FLOAT_EQ(asset.duration, 0.0f);
    // Play needs no manager passed in; the shake still ends up in this fixture's manager, as the
    // list below shows.
    std::shared_ptr<Shake> played = asset.Play();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(manager.Shakes().size(), 1u);
    EXPECT_EQ(manager.Shakes()[0], played);
    // The looping envelope, its one-second duration and the random seed are set on the played copy
    // only. If they leaked into the asset, a later play would start from altered values.
    EXPECT_EQ(asset.smooth, SmoothTypes::EaseInOut);
    EXPECT_FLOAT_EQ(asset.duration, 0.0f);
    EXPECT_EQ(asset.seed, engine::Vector3(0.0f));
    EXPECT_FLOAT_EQ(played->duration, 1.0f);
}

TEST_F(ShakeTest, StoppingSparesShortFiniteShakesWhichEndByThemselves) {
    std::shared_ptr<Shake> brief =
        manager.ShakePlay(SmoothTypes::EaseOut, NoiseTypes::Perlin, {0.5f, 0.5f, 0}, {0, 0, 2}, 5.0f, 0.5f);
    std::shared_ptr<Shake> lasting =
        manager.ShakePlay(SmoothTypes::EaseOut, NoiseTypes::Perlin, {0.5f, 0, 0}, {0, 0, 0}, 5.0f, 4.0f);
    world.StepFixed();
    manager.ShakeStopAll(false);
    EXPECT_FLOAT_EQ(brief->duration, 0.5f);
    EXPECT_FLOAT_EQ(lasting->duration, 1.0f);  // a longer one fades out over a second instead
    // With the single step above, 28 frames or about 0.47 s have passed, so the brief shake is
    // still running. The next 0.1 s takes it past its half second, while the other one is still
    // fading.
    Seconds(0.45);
    EXPECT_EQ(manager.Shakes().size(), 2u);
    EXPECT_TRUE(camera.HasCustomWorldToCameraMatrix());
    Seconds(0.1);
    EXPECT_TRUE(brief->IsDone());
    EXPECT_EQ(manager.Shakes().size(), 1u);
    // The longer shake was stopped after the first frame, and 63 frames or 1.05 s have gone by
    // since, so its one-second fade is over.
    Seconds(0.5);
    EXPECT_TRUE(manager.Shakes().empty());
    EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());
}

TEST_F(ShakeTest, RunningShakesAreLayeredLastStartedFirstOntoTheOwnView) {
    std::shared_ptr<Shake> first =
        manager.ShakePlay(SmoothTypes::Constant, NoiseTypes::Sin, {0.3f, 0, 0}, {0, 5, 0}, 2.0f, 10.0f);
    std::shared_ptr<Shake> second =
        manager.ShakePlay(SmoothTypes::Constant, NoiseTypes::Perlin, {0, 0.2f, 0}, {4, 0, 0}, 7.0f, 10.0f);
    Seconds(0.3);
    // The rightmost matrix applies first: the own view, then the first shake, then the second. The
    // two shakes turn about different axes, so swapping them would give a different product.
    const engine::Matrix4 expected = second->Matrix(Now()) * first->Matrix(Now()) * OwnView();
    ExpectMatrixNear(camera.WorldToCameraMatrix(), expected);
    // The noise never leaves its amplitude.
    EXPECT_LE(std::abs(Layered()[3].x), 0.3f + 1e-3f);
}

// Two managers alive in one frame (the newcomer replaces the other at the frame's end)
// used to layer every shake once each.
TEST_F(ShakeTest, TwoManagersLayerEachShakeOnceOntoTheCurrentManagersCamera) {
    std::shared_ptr<Shake> shake =
        manager.ShakePlay(SmoothTypes::Constant, NoiseTypes::Sin, {0.5f, 0, 0}, {0, 0, 10}, 4.0f, 10.0f);
    world.StepFixed();

    engine::SceneObject& otherObject = world.CreateObject("Other Camera");
    otherObject.GetTransform().SetPosition({-4, 0, 0});
    engine::Camera& otherCamera = otherObject.AddComponent<engine::Camera>();
    otherObject.AddComponent<engine::CameraBlender>();
    CameraManager& other = otherObject.AddComponent<CameraManager>();
    // The new manager takes over as soon as it is added, before any frame is stepped, and the
    // shake system follows it.
    EXPECT_EQ(CameraManager::Instance(), &other);
    EXPECT_EQ(ShakeSystem::Of(world).Target(), &other);
    EXPECT_EQ(other.Shakes().size(), 1u);  // the running shakes are shared

    // The replaced manager takes its whole object, camera included, at the frame's end.
    const engine::Ref<engine::Camera> replacedCamera(camera);
    world.StepFixed();
    // The old camera may already be destroyed, so it is reached only through the Ref, which is
    // tested first. The fixture's camera and OwnView must not be used from here on.
    EXPECT_TRUE(!replacedCamera || !replacedCamera->HasCustomWorldToCameraMatrix());
    const engine::Transform& t = otherObject.GetTransform();
    const engine::Matrix4 otherView =
        glm::inverse(engine::TRS(t.Position(), t.Rotation(), engine::Vec3::One));
    // The shake's matrix appears once in the expected view; layering it a second time would add a
    // further offset and roll.
    ExpectMatrixNear(otherCamera.WorldToCameraMatrix(), shake->Matrix(Now()) * otherView);
}

}  // namespace
}  // namespace managedcam_test
