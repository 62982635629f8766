/*
 * Checks that a layer is contained when its bit is set, and that layer 32 is refused even by a
 * full mask.
 */
#include <gtest/gtest.h>

#include "foundation/LayerMaskX.h"

using VelmoraTools::LayerMaskX;

TEST(LayerMaskXTest, ContainsChecksTheLayerBit) {
    EXPECT_TRUE(LayerMaskX::Contains(1u << 31, 31));
    EXPECT_TRUE(LayerMaskX::Contains(0b101u, 2));
    EXPECT_FALSE(LayerMaskX::Contains(0b101u, 1));
    EXPECT_FALSE(LayerMaskX::Contains(0xFFFFFFFFu, 32));
}
