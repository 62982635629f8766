/*
 * Compares rotations by the angle between them in degrees: a gap of 5 passes at 5.1, also when the
 * tolerance is negative, and fails at 4.9.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "foundation/QuaternionX.h"

using VelmoraTools::QuaternionX;

TEST(QuaternionXTest, IsEqualToComparesTheAngleBetweenRotations) {
    const engine::Quaternion a = engine::Euler(0.0f, 10.0f, 0.0f);
    const engine::Quaternion b = engine::Euler(0.0f, 15.0f, 0.0f);
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, a, 0.0f));
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, b, 5.1f));
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, b, -5.1f));
    EXPECT_FALSE(QuaternionX::IsEqualTo(a, b, 4.9f));
    EXPECT_TRUE(QuaternionX::IsEqualTo(a, -a, 0.0f));  // the same rotation, other sign
}
