#pragma once

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace RasterTest {

// Draws each case's single texel through its filler as one pixel and checks the pixel and that its
// neighbours kept their values. A case has the members name, index, texel, tint, vertexColor,
// destination and expected.
template <class Case, std::size_t N>
void CheckTexelCases(const Case (&cases)[N])
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixel p;
        p.index = c.index;
        p.texels = {c.texel};
        p.tint = c.tint;
        p.vertexColor = c.vertexColor;
        p.destination = c.destination;
        bool untouched = false;
        EXPECT_EQ(p.Draw(&untouched), c.expected);
        EXPECT_TRUE(untouched);
    }
}

} // namespace RasterTest
