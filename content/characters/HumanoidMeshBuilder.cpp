/*
 * Builds a skinned, coloured humanoid mesh out of tapered boxes. Body lists the boxes in
 * reference-height metres in the T-pose, Emitter cuts each into rings and writes flat quads scaled
 * to the wanted height, and Influences gives each corner its bone weights. Build then adds a
 * hidden beard and mouth, derives their blend shapes from the vertex ranges they occupy, and binds
 * the mesh to the unrotated rest pose. Blend distances and shape thresholds are in reference
 * metres, so scaling is applied only on output.
 */
#include "content/characters/HumanoidMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace freefall {
namespace {

using namespace engine;
using B = HumanoidBone;

constexpr float REFERENCE = HumanoidSkeleton::REFERENCE_HEIGHT;

// Positions, normals, colours and weights run in parallel, one entry per vertex, and must grow
// together; indices hold triangles pointing into them. Positions here are already scaled to the
// final height.
struct MeshLists {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::vector<BoneWeights> weights;
};

// How a bone shares vertices with its neighbours: its segment runs from its own joint
// towards `end`; within `parentBlend` metres of its joint it hands weight to the parent,
// within `childBlend` of `end` to the child, reaching half and half at each joint.
struct BlendRule {
    Vector3 end;
    std::optional<B> parent;
    float parentBlend = 0.0f;
    std::optional<B> child;
    float childBlend = 0.0f;
};

// A tapered box riding one bone, in reference-height metres in the root's T-pose space.
// `size` is the cross-section (across, deep) at each end; a rigid part takes no blending.
struct Part {
    B bone;
    Vector3 from;
    Vector3 to;
    Vector2 sizeFrom;
    Vector2 sizeTo;
    Color color;
    bool rigid = false;
};

// Adds up the rest offsets from the bone to the hips, the hips' own included. Plain addition is
// enough because T-pose bones are unrotated. The walk ends only at the hips, so each parent chain
// has to lead there.
Vector3 ReferenceRest(B bone) {
    Vector3 position = Vec3::Zero;
    for (B walk = bone;; walk = HumanoidSkeleton::Info(walk).parent) {
        position += HumanoidSkeleton::Info(walk).restOffset;
        if (walk == B::Hips) break;
    }
    return position;
}

// Reflects a point across the body's middle plane. Reflection would normally turn faces inside
// out, but Emitter works out winding afresh from the mirrored end points.
Vector3 Mirror(const Vector3& v) {
    return Vector3{-v.x, v.y, v.z};
}

// Any bone without a case comes back unchanged, so a new left-side part in Body needs its bone
// added here, or its mirrored copy would still follow the left bone.
B RightOf(B left) {
    switch (left) {
        case B::LeftUpperArm:
            return B::RightUpperArm;
        case B::LeftLowerArm:
            return B::RightLowerArm;
        case B::LeftHand:
            return B::RightHand;
        case B::LeftUpperLeg:
            return B::RightUpperLeg;
        case B::LeftLowerLeg:
            return B::RightLowerLeg;
        case B::LeftFoot:
            return B::RightFoot;
        default:
            return left;
    }
}

// Where two bones blend into each other, both must use the same width, as the upper arm's child
// blend and the lower arm's parent blend do with 0.06. Then surfaces of either bone get matching
// weights near the joint and bend together. The chest names no child: the neck and upper arms
// blend towards it from their own side.
BlendRule RuleFor(B bone) {
    const auto rest = ReferenceRest;
    switch (bone) {
        case B::Hips:
            return {rest(B::Spine), std::nullopt, 0.0f, B::Spine, 0.06f};
        case B::Spine:
            return {rest(B::Chest), B::Hips, 0.06f, B::Chest, 0.06f};
        case B::Chest:
            return {rest(B::Neck), B::Spine, 0.06f, std::nullopt, 0.0f};
        case B::Neck:
            return {rest(B::Head), B::Chest, 0.04f, B::Head, 0.04f};
        case B::LeftUpperArm:
            return {rest(B::LeftLowerArm), B::Chest, 0.07f, B::LeftLowerArm, 0.06f};
        case B::RightUpperArm:
            return {rest(B::RightLowerArm), B::Chest, 0.07f, B::RightLowerArm, 0.06f};
        case B::LeftLowerArm:
            return {rest(B::LeftHand), B::LeftUpperArm, 0.06f, B::LeftHand, 0.04f};
        case B::RightLowerArm:
            return {rest(B::RightHand), B::RightUpperArm, 0.06f, B::RightHand, 0.04f};
        case B::LeftHand:
            // The hand has no child joint, so this made-up end 0.19 m further out only supplies a
            // direction for measuring along the bone.
            return {rest(B::LeftHand) + Vector3{-0.19f, 0.0f, 0.0f}, B::LeftLowerArm, 0.04f};
        case B::RightHand:
            return {rest(B::RightHand) + Vector3{0.19f, 0.0f, 0.0f}, B::RightLowerArm, 0.04f};
        case B::LeftUpperLeg:
            return {rest(B::LeftLowerLeg), B::Hips, 0.08f, B::LeftLowerLeg, 0.07f};
        case B::RightUpperLeg:
            return {rest(B::RightLowerLeg), B::Hips, 0.08f, B::RightLowerLeg, 0.07f};
        case B::LeftLowerLeg:
            return {rest(B::LeftFoot), B::LeftUpperLeg, 0.07f, B::LeftFoot, 0.05f};
        case B::RightLowerLeg:
            return {rest(B::RightFoot), B::RightUpperLeg, 0.07f, B::RightFoot, 0.05f};
        default:
            // The offset keeps the segment from having zero length, which could not be normalised.
            // With no neighbours named, these bones keep full weight even for parts not marked
            // rigid.
            return {rest(bone) + Vec3::Up * 0.1f};  // rigid: head, eyes, feet
    }
}

BoneWeights Influences(B bone, const Vector3& position) {
    const BlendRule rule = RuleFor(bone);
    const Vector3 start = ReferenceRest(bone);
    const Vector3 axis = Normalized(rule.end - start);
    const float length = Distance(rule.end, start);
    const float along = glm::dot(position - start, axis);
    float other = 0.0f;
    B otherBone = bone;
    if (rule.parent && rule.parentBlend > 0.0f && along < rule.parentBlend) {
        other = Clamp01(0.5f - 0.5f * along / rule.parentBlend);
        otherBone = *rule.parent;
    } else if (rule.child && rule.childBlend > 0.0f && along > length - rule.childBlend) {
        other = Clamp01(0.5f + 0.5f * (along - length) / rule.childBlend);
        otherBone = *rule.child;
    }
    if (other <= 0.0f) return BoneWeights::Single(static_cast<uint8_t>(bone));
    return BoneWeights::Blend(static_cast<uint8_t>(bone), static_cast<uint8_t>(otherBone), other);
}

// Distances along a bone's segment where its weights change slope: rings go there.
std::vector<float> BlendStations(B bone) {
    const BlendRule rule = RuleFor(bone);
    const float length = Distance(rule.end, ReferenceRest(bone));
    std::vector<float> stations;
    if (rule.parent) {
        for (float f : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) stations.push_back(f * rule.parentBlend);
    }
    if (rule.child) {
        for (float f : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) stations.push_back(length + f * rule.childBlend);
    }
    return stations;
}

// Appends boxes to lists it only refers to, so the lists must outlive it.
class Emitter {
public:
    Emitter(MeshLists& data, float scale) : m_data(data), m_scale(scale) {}

    // Returns the first vertex of the part; its vertices run to the end of the lists.
    size_t Add(const Part& part) {
        const size_t first = m_data.positions.size();
        const Vector3 axis = Normalized(part.to - part.from);
        // The helper direction must not be nearly parallel to the axis, or the cross product would
        // shrink to nothing. Parts running front to back, such as the feet, therefore use up
        // instead. As a result the first size is width for upright parts and feet, but height for
        // the arms.
        const Vector3 deep0 = std::abs(axis.z) > 0.9f ? Vec3::Up : Vec3::Forward;
        const Vector3 across = Normalized(glm::cross(axis, deep0));
        const Vector3 deep = glm::cross(across, axis);

        std::vector<float> rings = {0.0f, 1.0f};
        if (!part.rigid) {
            const Vector3 start = ReferenceRest(part.bone);
            const Vector3 boneAxis = Normalized(RuleFor(part.bone).end - start);
            const float a = glm::dot(part.from - start, boneAxis);
            const float b = glm::dot(part.to - start, boneAxis);
            // A part lying square to its bone has no extent along it, so no station can be placed
            // and the division below would blow up.
            if (std::abs(b - a) > 1e-4f) {
                for (float station : BlendStations(part.bone)) {
                    // Turns a station into a fraction of the part's own length: for a part running
                    // from -0.02 to 0.08 along the bone, station 0.03 gives 0.5. Stations outside
                    // the part, or within 2 percent of its ends, are dropped so no sliver rings
                    // appear.
                    const float u = (station - a) / (b - a);
                    if (u > 0.02f && u < 0.98f) rings.push_back(u);
                }
            }
            std::sort(rings.begin(), rings.end());
        }

        // The signs go round the rectangle in order, so corners k and k + 1 always share an edge,
        // as the side faces below need.
        auto corner = [&](float u, int k) {
            const Vector3 centre = LerpUnclamped(part.from, part.to, u);
            const Vector2 size = glm::mix(part.sizeFrom, part.sizeTo, u) * 0.5f;
            constexpr float SIGNS[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
            return centre + across * (size.x * SIGNS[k][0]) + deep * (size.y * SIGNS[k][1]);
        };
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            for (int k = 0; k < 4; ++k) {
                const int n = (k + 1) % 4;
                Quad(part, corner(rings[r], k), corner(rings[r], n), corner(rings[r + 1], n),
                     corner(rings[r + 1], k),
                     LerpUnclamped(part.from, part.to, (rings[r] + rings[r + 1]) * 0.5f));
            }
        }
        // The end caps. Stepping one unit along the axis may overshoot a short part, but only the
        // side the point lies on matters for turning the normal outwards.
        Quad(part, corner(0, 0), corner(0, 1), corner(0, 2), corner(0, 3), part.from + axis);
        Quad(part, corner(1, 0), corner(1, 1), corner(1, 2), corner(1, 3), part.to - axis);
        return first;
    }

private:
    // A flat face; `inside` is a point behind it, which sets the outward normal and the winding.
    void Quad(const Part& part, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& inside) {
        // Crossing the diagonals gives a fair average normal even when tapering leaves the four
        // corners slightly out of plane.
        Vector3 normal = Normalized(glm::cross(c - a, d - b));
        if (glm::dot(normal, (a + b + c + d) * 0.25f - inside) < 0.0f) normal = -normal;
        // Taken before the corners are pushed. Each face owns its four vertices, so edges stay
        // sharp and a rigid box comes to 24 vertices.
        const uint32_t base = static_cast<uint32_t>(m_data.positions.size());
        for (const Vector3& corner : {a, b, c, d}) {
            m_data.positions.push_back(corner * m_scale);
            m_data.normals.push_back(normal);
            m_data.colors.push_back(part.color);
            // Uses the unscaled corner, since the blend widths are in reference metres.
            m_data.weights.push_back(part.rigid ? BoneWeights::Single(static_cast<uint8_t>(part.bone))
                                                : Influences(part.bone, corner));
        }
        // Clockwise seen from outside: the front normal is cross(b - a, c - a).
        const bool clockwise = glm::dot(glm::cross(b - a, c - a), normal) > 0.0f;
        const std::array<uint32_t, 6> order =
            clockwise ? std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3} : std::array<uint32_t, 6>{0, 2, 1, 0, 3, 2};
        for (uint32_t index : order) m_data.indices.push_back(base + index);
    }

    MeshLists& m_data;
    float m_scale;
};

// Lists the visible boxes for a look. Trim such as the belt and sleeve stripes is slightly larger
// than the box beneath (0.31 against 0.3 wide at the belt), so its faces lie outside instead of
// coinciding.
std::vector<Part> Body(const HumanoidLook& look) {
    const auto rest = ReferenceRest;
    std::vector<Part> parts = {
        // Torso: pelvis, belt, belly, chest out to the shoulders.
        {B::Hips, {0, 0.86f, 0}, rest(B::Spine), {0.3f, 0.19f}, {0.29f, 0.18f}, look.suit},
        {B::Hips, {0, 1.05f, 0}, {0, 1.1f, 0}, {0.31f, 0.2f}, {0.305f, 0.195f}, look.stripe},
        {B::Spine, rest(B::Spine), rest(B::Chest), {0.29f, 0.18f}, {0.33f, 0.2f}, look.suit},
        {B::Chest, rest(B::Chest), {0, 1.55f, 0}, {0.33f, 0.2f}, {0.42f, 0.22f}, look.suit},
        {B::Neck, {0, 1.5f, 0}, rest(B::Head), {0.1f, 0.1f}, {0.095f, 0.095f}, look.skin},
        {B::Head, {0, 1.6f, 0}, {0, 1.84f, 0}, {0.2f, 0.22f}, {0.18f, 0.19f}, look.skin},
        // Goggles: a strap round the head and the lens in front of the eyes.
        {B::Head, {0, 1.695f, 0}, {0, 1.73f, 0}, {0.205f, 0.222f}, {0.205f, 0.222f}, look.boots, true},
        {B::Head,
         {0, 1.685f, 0.112f},
         {0, 1.74f, 0.112f},
         {0.185f, 0.03f},
         {0.185f, 0.03f},
         look.goggles,
         true},
    };
    if (look.withHelmet) {
        parts.push_back({B::Head,
                         {0, 1.74f, -0.01f},
                         {0, 1.875f, -0.005f},
                         {0.235f, 0.255f},
                         {0.205f, 0.235f},
                         look.helmet,
                         true});
    }
    // Centred 0.165 m behind the body and 0.11 deep at the bottom, so its front face sits at
    // -0.11, just behind the chest's back.
    if (look.withPack) {
        parts.push_back({B::Chest,
                         {0, 1.2f, -0.165f},
                         {0, 1.5f, -0.165f},
                         {0.28f, 0.11f},
                         {0.26f, 0.1f},
                         look.pack,
                         true});
    }
    // Limbs, built for the left side and mirrored.
    const std::vector<Part> left = {
        {B::LeftUpperArm,
         {-0.14f, 1.47f, 0},
         rest(B::LeftLowerArm),
         {0.13f, 0.13f},
         {0.095f, 0.1f},
         look.suit},
        {B::LeftUpperArm,
         {-0.16f, 1.47f, 0},
         {-0.25f, 1.47f, 0},
         {0.14f, 0.14f},
         {0.13f, 0.135f},
         look.stripe},
        {B::LeftLowerArm,
         rest(B::LeftLowerArm),
         rest(B::LeftHand),
         {0.095f, 0.1f},
         {0.075f, 0.08f},
         look.suit},
        {B::LeftLowerArm,
         {-0.69f, 1.47f, 0},
         {-0.735f, 1.47f, 0},
         {0.086f, 0.09f},
         {0.086f, 0.09f},
         look.stripe},
        {B::LeftHand,
         {-0.725f, 1.47f, 0},
         {-0.9f, 1.47f, 0.005f},
         {0.05f, 0.095f},
         {0.04f, 0.085f},
         look.skin},
        {B::LeftUpperLeg,
         {-0.1f, 0.99f, 0},
         rest(B::LeftLowerLeg),
         {0.15f, 0.16f},
         {0.115f, 0.125f},
         look.suit},
        {B::LeftLowerLeg,
         rest(B::LeftLowerLeg),
         {-0.1f, 0.1f, 0},
         {0.115f, 0.125f},
         {0.085f, 0.095f},
         look.suit},
        {B::LeftLowerLeg, {-0.1f, 0.05f, 0}, {-0.1f, 0.22f, 0}, {0.105f, 0.115f}, {0.1f, 0.11f}, look.boots},
        {B::LeftFoot,
         {-0.1f, 0.06f, -0.07f},
         {-0.1f, 0.05f, 0.2f},
         {0.11f, 0.12f},
         {0.1f, 0.08f},
         look.boots,
         true},
    };
    for (const Part& part : left) {
        parts.push_back(part);
        // Sizes carry over unchanged because boxes are symmetric about their own axis.
        parts.push_back({RightOf(part.bone), Mirror(part.from), Mirror(part.to), part.sizeFrom, part.sizeTo,
                         part.color, part.rigid});
    }
    return parts;
}

}  // namespace

Vector3 HumanoidMeshBuilder::RestPosition(HumanoidBone bone, float height) {
    return ReferenceRest(bone) * (height / REFERENCE);
}

std::shared_ptr<Mesh> HumanoidMeshBuilder::Build(const HumanoidLook& look, float height) {
    // The negated comparison also catches NaN, and isfinite catches infinity. Building carries on
    // at the reference height, so callers still get a mesh.
    if (!(height > 0.0f) || !std::isfinite(height)) {
        Log::Error("HumanoidMeshBuilder: height {0} must be a positive number of metres; using {1}", height,
                   REFERENCE);
        height = REFERENCE;
    }
    const float scale = height / REFERENCE;
    MeshLists data;
    Emitter emitter(data, scale);
    for (const Part& part : Body(look)) emitter.Add(part);

    // The face's shapes: geometry that rests hidden (a beard inside the jaw, a closed mouth)
    // and the deltas that bring it out.
    const Color mouthColor{0.45f, 0.08f, 0.1f, 1.0f};
    // The beard and then the mouth must be the last parts added: the loops below take the beard's
    // vertices as the range up to mouthFirst, and the mouth's as everything after it.
    const size_t beardFirst = emitter.Add(
        {B::Head, {0, 1.605f, 0.0f}, {0, 1.66f, 0.0f}, {0.188f, 0.2f}, {0.188f, 0.2f}, look.beard, true});
    const size_t mouthFirst = emitter.Add({B::Head,
                                           {0, 1.628f, 0.112f},
                                           {0, 1.64f, 0.112f},
                                           {0.06f, 0.012f},
                                           {0.06f, 0.012f},
                                           mouthColor,
                                           true});
    const size_t count = data.positions.size();

    // One delta per vertex of the whole mesh, zero for those the shape leaves alone.
    std::vector<Vector3> beard(count, Vec3::Zero);
    for (size_t i = beardFirst; i < mouthFirst; ++i) {
        // Back to reference metres, so the thresholds hold at any height.
        const Vector3 p = data.positions[i] / scale;
        // The hidden box is 0.094 m to each side, inside the head's roughly 0.1; 0.012 more brings
        // it to 0.106, outside the skin. Vertices sharing a corner get the same delta, so the box
        // stays closed.
        Vector3 delta{p.x > 0 ? 0.012f : -0.012f, 0.0f, 0.0f};
        if (p.z > 0.0f) delta.z += 0.05f;
        // The box spans 1.605 to 1.66, so this picks only its lower corners and the beard grows
        // downwards.
        if (p.y < 1.63f) delta.y -= 0.06f;
        beard[i] = delta * scale;
    }
    std::vector<Vector3> dead(count, Vec3::Zero);
    for (size_t i = mouthFirst; i < count; ++i) {
        const Vector3 p = data.positions[i] / scale;
        Vector3 delta{p.x > 0 ? 0.01f : -0.01f, 0.0f, 0.0f};
        // Halfway between the lips at 1.628 and 1.64. Only the lower edge drops, opening the mouth
        // from 12 to 47 mm.
        if (p.y < 1.634f) delta.y -= 0.035f;
        dead[i] = delta * scale;
    }

    // The T-pose bones are unrotated; the renderer sits on the root.
    std::vector<Matrix4> restBones(HUMANOID_BONE_COUNT);
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
        restBones[static_cast<size_t>(info.bone)] =
            glm::translate(Matrix4{1.0f}, RestPosition(info.bone, height));

    // The lists are moved away here, so everything read from positions, including the shape
    // deltas, has to be worked out before this call.
    auto mesh = Mesh::FromVertexLists(std::move(data.positions), std::move(data.indices),
                                      std::move(data.normals), {}, std::move(data.colors));
    mesh->SetSkin(std::move(data.weights), Mesh::BindPosesFrom(restBones, Matrix4{1.0f}));
    mesh->AddBlendShape(BEARD_SHAPE, std::move(beard));
    mesh->AddBlendShape(DEAD_SHAPE, std::move(dead));
    return mesh;
}

}  // namespace freefall
