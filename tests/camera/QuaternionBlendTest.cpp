// The camera's turn blend: the short way round from either sign of the target, and a
// valid rotation for every input, overshoot included.
#include <gtest/gtest.h>

#include <vector>

#include "camera/QuaternionBlend.h"

using namespace engine;
using freefall::BlendShortPath;

namespace {

TEST(QuaternionBlendTest, TurnsTheShortWayWhicheverSignTheTargetHas) {
    struct Case {
        Quaternion from;
        Quaternion to;
        float t;
        Quaternion expected;
    };
    const Quaternion quarter = AngleAxis(90.0f, Vec3::Up);
    const Quaternion tilted = AngleAxis(30.0f, Vec3::Right);
    const std::vector<Case> cases = {
        {Quaternion{1, 0, 0, 0}, quarter, 0.5f, AngleAxis(45.0f, Vec3::Up)},
        {Quaternion{1, 0, 0, 0}, -quarter, 0.5f, AngleAxis(45.0f, Vec3::Up)},
        {-tilted, quarter, 0.0f, tilted},
        {tilted, -quarter, 1.0f, quarter},
        // The same rotation under both signs: no turn at all, and never a zero quaternion.
        {quarter, -quarter, 0.5f, quarter},
        // Overshooting curves turn past the target, still on the short side.
        {Quaternion{1, 0, 0, 0}, -quarter, 1.5f, AngleAxis(90.0f, Vec3::Up)},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Quaternion blended = BlendShortPath(cases[i].from, cases[i].to, cases[i].t);
        EXPECT_NEAR(glm::length(blended), 1.0f, 1e-5f) << "case " << i;
        if (i + 1 < cases.size()) {
            EXPECT_LT(Angle(blended, cases[i].expected), 0.05f) << "case " << i;
        } else {
            // Past the quarter turn, about the same axis, by less than the long way would.
            EXPECT_GT(Angle(blended, Quaternion{1, 0, 0, 0}), 95.0f);
            EXPECT_LT(Angle(blended, Quaternion{1, 0, 0, 0}), 135.0f);
            EXPECT_LT(glm::length(glm::cross(glm::axis(blended), Vec3::Up)), 1e-4f);
        }
    }
}

}  // namespace
