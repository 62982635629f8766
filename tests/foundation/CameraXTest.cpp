/*
 * Checks how layers are added to and taken out of a camera's culling mask and how the mask is
 * queried, first with bit masks and then with layer names. Each test starts from an empty mask,
 * and later calls build on the mask that earlier ones left.
 */
#include <gtest/gtest.h>

#include "engine/LayerNames.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/CameraX.h"
#include "tests/LogCapture.h"

using VelmoraTools::CameraX;

TEST(CameraXTest, ShowHideAndTheSignedIncludesTest) {
    engine::World world;
    engine::Camera& cam = world.CreateObject("Camera").AddComponent<engine::Camera>();
    cam.SetCullingMask(0);
    CameraX::LayerCullingShow(cam, 0b110u);
    EXPECT_EQ(cam.CullingMask(), 0b110u);
    // Clearing bit 1 from 0b110 leaves 0b100, so the other layer stays visible.
    CameraX::LayerCullingHide(cam, 0b010u);
    EXPECT_EQ(cam.CullingMask(), 0b100u);
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, 0b100u));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, 0b010u));
    // Read as a signed value, a mask of layer 31 alone never counts as included.
    cam.SetCullingMask(0xFFFFFFFFu);
    // The layer is in the mask, but the common bits are 0x80000000, which is negative as a signed
    // 32-bit value.
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, 1u << 31));
}

TEST(CameraXTest, LayersByName) {
    engine::World world;
    engine::Camera& cam = world.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::LayerNames::SetLayerName(9, "Enemies");
    cam.SetCullingMask(0);
    CameraX::LayerCullingShow(cam, "Enemies");
    // The name stands for layer 9, so the mask gets bit 9, not the value 9.
    EXPECT_EQ(cam.CullingMask(), 1u << 9);
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, "Enemies"));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, "UI"));
    CameraX::LayerCullingHide(cam, "Enemies");
    EXPECT_EQ(cam.CullingMask(), 0u);
    // An unknown name changes nothing and says so.
    LogCapture log;
    CameraX::LayerCullingShow(cam, "Nowhere");
    EXPECT_EQ(cam.CullingMask(), 0u);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Layer names are shared state, so the added name is removed for later tests.
    engine::LayerNames::Reset();
}
