/*
 * Checks the skin and blend shape data of a mesh: what is accepted, what survives a change of
 * vertices, and where the bones move the vertices. The tests use Strip, three vertices in a line,
 * and mostly TwoBindPoses, two bones at y = 0 and y = 1. SetSkin and AddBlendShape check their
 * input first, and a refusal logs an error and leaves the mesh as it was. A skinned position comes
 * from a palette with one matrix per bone, the bone's current matrix times its bind pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Three vertices along +y, one bone at the origin and one at y = 1.
std::shared_ptr<Mesh> Strip() {
    return Mesh::FromVertexLists({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {0, 1, 2});
}

// A bind pose takes a point from mesh space to its bone's space as bound. The second one therefore
// lowers points by 1, so (0,2,0) becomes (0,1,0) as seen from the bone at y = 1.
std::vector<Matrix4> TwoBindPoses() {
    const Matrix4 bones[] = {Matrix4(1.0f), glm::translate(Matrix4(1.0f), Vector3{0, 1, 0})};
    return Mesh::BindPosesFrom(bones, Matrix4(1.0f));
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST(MeshSkinTest, SkinDataIsCheckedBeforeItIsTaken) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BoneWeights one = BoneWeights::Single(0);
    // The accepted flag stands for three results at once: the return value, whether the mesh is
    // skinned afterwards, and whether exactly one error was logged. Bind poses are given as a
    // count and filled with identity matrices, as their values don't matter here.
    struct Case {
        const char* name;
        std::vector<BoneWeights> weights;
        size_t bindPoses;
        bool accepted;
    };
    // The limits are tried on both sides: MAX_BONES bind poses pass and one more fails. An index
    // past the bind poses is refused even where its weight is 0, and a negative weight is refused
    // although 1.5 and -0.5 add up to 1.
    const Case cases[] = {
        {"valid", {one, BoneWeights::Blend(0, 1, 0.5f), BoneWeights::Single(1)}, 2, true},
        {"too few weights", {one, one}, 2, false},
        {"too many weights", {one, one, one, one}, 2, false},
        {"no bind poses", {one, one, one}, 0, false},
        {"more than the palette holds", {one, one, one}, Mesh::MAX_BONES + 1, false},
        {"exactly the palette", {one, one, BoneWeights::Single(Mesh::MAX_BONES - 1)}, Mesh::MAX_BONES, true},
        {"index past the bind poses", {one, one, BoneWeights::Single(2)}, 2, false},
        {"unused index past the bind poses", {one, one, BoneWeights{{0, 5, 0, 0}, {1, 0, 0, 0}}}, 2, false},
        {"all weights zero", {one, one, BoneWeights{{0, 1, 0, 0}, {0, 0, 0, 0}}}, 2, false},
        {"negative weight", {one, one, BoneWeights{{0, 1, 0, 0}, {1.5f, -0.5f, 0, 0}}}, 2, false},
        {"weight not a number", {one, one, BoneWeights{{0, 1, 0, 0}, {nan, 1, 0, 0}}}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Strip();
        LogCapture log;
        EXPECT_EQ(mesh->SetSkin(c.weights, std::vector<Matrix4>(c.bindPoses, Matrix4(1.0f))), c.accepted);
        EXPECT_EQ(mesh->IsSkinned(), c.accepted);
        EXPECT_EQ(log.Errors().size(), c.accepted ? 0u : 1u);
    }
}

TEST(MeshSkinTest, WeightsAreRenormalisedAndARefusalKeepsThePreviousSkin) {
    auto mesh = Strip();
    ASSERT_TRUE(mesh->SetSkin(
        {BoneWeights{{0, 1, 0, 0}, {2, 6, 0, 0}}, BoneWeights::Single(0), BoneWeights::Single(1)},
        TwoBindPoses()));
    // The weights 2 and 6 are divided by their sum of 8, giving 0.25 and 0.75, so callers need not
    // normalise them.
    EXPECT_FLOAT_EQ(mesh->BoneWeightsList()[0].weights[0], 0.25f);
    EXPECT_FLOAT_EQ(mesh->BoneWeightsList()[0].weights[1], 0.75f);

    const uint64_t version = mesh->Version();
    LogCapture log;
    EXPECT_FALSE(mesh->SetSkin({BoneWeights::Single(3), BoneWeights::Single(0), BoneWeights::Single(0)},
                               TwoBindPoses()));
    EXPECT_EQ(mesh->BoneCount(), 2u);
    EXPECT_FLOAT_EQ(mesh->BoneWeightsList()[0].weights[1], 0.75f);
    // The version must stay put after a refusal, since nothing changed. Removing the skin with
    // empty lists below is a change and raises it.
    EXPECT_EQ(mesh->Version(), version);

    EXPECT_TRUE(mesh->SetSkin({}, {}));
    EXPECT_FALSE(mesh->IsSkinned());
    EXPECT_GT(mesh->Version(), version);
}

TEST(MeshSkinTest, BlendShapesAreNamedOncePerVertexCount) {
    auto mesh = Strip();
    const std::vector<Vector3> deltas(3, Vector3{1, 0, 0});
    EXPECT_EQ(mesh->AddBlendShape("Smile", deltas), 0);
    // The returned number is the shape's index, counted from 0 in the order of adding. Normal
    // deltas are optional, and shape 0 reports none.
    EXPECT_EQ(mesh->AddBlendShape("Blink", deltas, deltas), 1);
    {
        LogCapture log;
        EXPECT_EQ(mesh->AddBlendShape("Smile", deltas), -1);                             // taken
        EXPECT_EQ(mesh->AddBlendShape("", deltas), -1);                                  // unnamed
        EXPECT_EQ(mesh->AddBlendShape("Short", {{1, 0, 0}}), -1);                        // one per vertex
        EXPECT_EQ(mesh->AddBlendShape("BadNormals", deltas, {{0, 1, 0}}), -1);           // normals too
        EXPECT_EQ(mesh->AddBlendShape("Nan", {{NAN, 0, 0}, {0, 0, 0}, {0, 0, 0}}), -1);  // finite
        // Five refusals give five errors, and none of them takes up an index, so the count stays
        // at 2.
        EXPECT_EQ(log.Errors().size(), 5u);
    }
    EXPECT_EQ(mesh->BlendShapeCount(), 2u);
    EXPECT_EQ(mesh->BlendShapeName(1), "Blink");
    // Lookups past the end give an empty name or an empty list instead of failing, and an unknown
    // name gives -1.
    EXPECT_EQ(mesh->BlendShapeName(7), "");
    EXPECT_EQ(mesh->BlendShapeIndex("Blink"), 1);
    EXPECT_EQ(mesh->BlendShapeIndex("Frown"), -1);
    EXPECT_EQ(mesh->BlendShapeNormalDeltas(0).size(), 0u);
    EXPECT_EQ(mesh->BlendShapeNormalDeltas(1).size(), 3u);
    EXPECT_TRUE(mesh->BlendShapePositionDeltas(9).empty());
}

TEST(MeshSkinTest, CopiesKeepTheSkinAndNewDataOfAnotherSizeDropsIt) {
    auto mesh = Strip();
    ASSERT_TRUE(mesh->SetSkin(std::vector<BoneWeights>(3, BoneWeights::Single(1)), TwoBindPoses()));
    ASSERT_EQ(mesh->AddBlendShape("Bulge", std::vector<Vector3>(3, Vector3{0, 0, 1})), 0);

    // Taken before the mesh gets new data, so that the last check can show the copy keeping its
    // skin after the mesh has lost its own.
    const Mesh copy(*mesh);
    EXPECT_EQ(copy.BoneWeightsList(), mesh->BoneWeightsList());
    EXPECT_EQ(copy.BindPoses(), mesh->BindPoses());
    EXPECT_EQ(copy.BlendShapeIndex("Bulge"), 0);

    // Same vertex count: the skin still fits, e.g. after moving vertices.
    LogCapture log;
    ASSERT_TRUE(mesh->SetData({{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}, {0, 1, 2}));
    EXPECT_TRUE(mesh->IsSkinned());
    EXPECT_EQ(mesh->BlendShapeCount(), 1u);
    EXPECT_TRUE(log.Warnings().empty());

    // Four vertices no longer match the three weights or the three deltas, so skin and shapes are
    // dropped. The new data is still accepted, which is why this gives warnings and not errors.
    ASSERT_TRUE(mesh->SetData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2}));
    EXPECT_FALSE(mesh->IsSkinned());
    EXPECT_EQ(mesh->BlendShapeCount(), 0u);
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_TRUE(copy.IsSkinned());
}

TEST(MeshSkinTest, PaletteMovesVerticesWithTheirBones) {
    auto mesh = Strip();
    ASSERT_TRUE(mesh->SetSkin(
        {BoneWeights::Single(0), BoneWeights::Blend(0, 1, 0.5f), BoneWeights::Single(1)}, TwoBindPoses()));

    // At rest (bones where they were bound) the palette is identity and nothing moves.
    const Matrix4 rest[] = {Matrix4(1.0f), glm::translate(Matrix4(1.0f), Vector3{0, 1, 0})};
    // The bind pose stands on the right because it applies first: mesh space to bone space, then
    // to where the bone is now.
    std::vector<Matrix4> palette{rest[0] * mesh->BindPoses()[0], rest[1] * mesh->BindPoses()[1]};
    for (size_t v = 0; v < 3; ++v) ExpectNear(mesh->SkinnedPosition(v, palette), mesh->Positions()[v]);

    // Bone 1 turns 90° about +z at its joint: (0,2,0), one up from it, swings to (-1,1,0).
    const Matrix4 bent = rest[1] * glm::mat4_cast(glm::angleAxis(90.0f * DEG2RAD, Vector3{0, 0, 1}));
    // Traced for (0,2,0): the bind pose gives (0,1,0), the turn gives (-1,0,0), and the joint's
    // height of 1 lifts it to (-1,1,0). Bone 0 keeps its resting entry.
    palette[1] = bent * mesh->BindPoses()[1];
    std::vector<Vector3> skinned;
    mesh->SkinnedPositions(palette, skinned);
    ExpectNear(skinned[0], {0, 0, 0});
    ExpectNear(skinned[1], {0, 1, 0});  // the joint itself does not move
    ExpectNear(skinned[2], {-1, 1, 0});

    // Moving the renderer and the whole skeleton together moves the skin rigidly.
    const Matrix4 shift = glm::translate(Matrix4(1.0f), Vector3{5, 0, 0});
    // The shift goes on the left of both entries, so it applies after the bend: (-1,1,0) becomes
    // (4,1,0).
    palette = {shift * rest[0] * mesh->BindPoses()[0], shift * bent * mesh->BindPoses()[1]};
    ExpectNear(mesh->SkinnedPosition(2, palette), {4, 1, 0});
}

TEST(MeshSkinTest, BoneBoundsHoldTheVerticesEachBoneMovesAndItsShapes) {
    auto mesh = Strip();
    // Two bind poses but weights on bone 0 alone, so bone 1 has no vertices and its box is empty,
    // not a box of size zero.
    ASSERT_TRUE(mesh->SetSkin({BoneWeights::Single(0), BoneWeights::Single(0), BoneWeights::Single(0)},
                              TwoBindPoses()));
    std::vector<std::optional<Bounds>> boxes = mesh->BoneBounds();
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(boxes[0]);
    EXPECT_FALSE(boxes[1]);  // moves nothing

    ASSERT_TRUE(mesh->SetSkin(
        {BoneWeights::Single(0), BoneWeights::Blend(0, 1, 0.5f), BoneWeights::Single(1)}, TwoBindPoses()));
    ASSERT_EQ(mesh->AddBlendShape("Stretch", {{0, 0, 0}, {0, 0, 0}, {0, 3, 0}}), 0);
    // BoneBounds has to be asked again, as the boxes held here were worked out for the previous
    // skin.
    boxes = mesh->BoneBounds();
    ASSERT_TRUE(boxes[0] && boxes[1]);
    // Bone 0 moves (0,0,0) and (0,1,0); bone 1 moves (0,1,0) and (0,2,0), which sit at
    // y = 0 and y = 1 in its space, and the shape may lift the last by 3 in any direction.
    ExpectNear(boxes[0]->Min(), {0, 0, 0});
    ExpectNear(boxes[0]->Max(), {0, 1, 0});
    // The last vertex sits at y = 1 in bone 1's space, and a reach of 3 gives y from -2 to 4 and x
    // and z from -3 to 3. Bone 0's vertices have zero deltas, so its box does not grow.
    ExpectNear(boxes[1]->Min(), {-3, -2, -3});
    ExpectNear(boxes[1]->Max(), {3, 4, 3});
}
