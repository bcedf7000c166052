/*
 * Checks the order in which 2D transforms combine. Matrix3 applies each new operation after those
 * it already holds. Transform2D keeps simple cases as separate parameters and sets mComplex once
 * these no longer suffice; GetMatrix gives the combined matrix either way. Results are compared by
 * matrix entries and by transformed points.
 */
#include "engine/graphics/Matrix3.h"
#include "engine/graphics/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

void ExpectMatrix(const Matrix3& m, const float (&expected)[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-6f) << r << "," << c;
}

} // namespace

TEST(Matrix3Test, OperationsApplyAfterTheExistingTransform)
{
    Matrix3 m;
    ExpectMatrix(m, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m.Rotate(static_cast<float>(M_PI / 2));
    float x, y;
    m.TransformPoint(1, 0, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, -1.0f, 1e-6f); // upwards on a y-down screen

    Matrix3 t;
    t.Scale(2, 3);
    t.Translate(5, 7); // after the scale
    t.TransformPoint(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FLOAT_EQ(y, 10.0f);
    float z;
    // With z 0 the translation has no effect: x is 1 * 2 = 2, not the 7 of the point above.
    t.TransformVector(1, 1, 0, x, y, z);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);

    // Multiplying into an operand works.
    Matrix3 a, b;
    a.Translate(1, 2);
    b.Scale(2, 2);
    // The result overwrites an operand, so the product must not read entries it has already
    // replaced. Under T * S a point is scaled first: (1, 1) goes to (2, 2) and then to (3, 4).
    a.Multiply(b, a); // a = T * S
    ExpectMatrix(a, {{2, 0, 1}, {0, 2, 2}, {0, 0, 1}});
    b.Multiply(b, b);
    ExpectMatrix(b, {{4, 0, 0}, {0, 4, 0}, {0, 0, 1}});
}

TEST(Transform2DTest, SimpleCasesStayParametersUntilCombined)
{
    Transform2D fresh;
    ExpectMatrix(fresh.GetMatrix(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});

    Transform2D mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mComplex);
    EXPECT_TRUE(mirror.mHaveScale);
    EXPECT_EQ(mirror.mScaleX, -1.0f);
    // One scale fits in the parameters, a second one needs the matrix. mComplex stays set although
    // the two mirrorings cancel out.
    mirror.Scale(-1, 1);
    EXPECT_TRUE(mirror.mComplex);
    ExpectMatrix(mirror.GetMatrix(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});

    Transform2D rotatedThenScaled;
    rotatedThenScaled.Rotate(0.3f);
    rotatedThenScaled.Scale(2, 2);
    EXPECT_TRUE(rotatedThenScaled.mComplex);
    Matrix3 r, s, expected;
    r.Rotate(0.3f);
    s.Scale(2, 2);
    s.Multiply(r, expected);
    const Matrix3& got = rotatedThenScaled.GetMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(got.m[i][j], expected.m[i][j], 1e-6f);

    // A translation before a rotation is applied before it, one after goes after it.
    Transform2D before;
    // Here the origin first moves to (5, 0), and the quarter turn takes it to (0, -5). In the
    // other order the turn leaves the origin in place and it ends at (5, 0), so the two
    // translations need separate fields.
    before.Translate(5, 0);
    before.Rotate(static_cast<float>(M_PI / 2));
    Transform2D after;
    after.Rotate(static_cast<float>(M_PI / 2));
    after.Translate(5, 0);
    EXPECT_FALSE(before.mComplex);
    EXPECT_EQ(before.mTransX1, 5.0f);
    EXPECT_EQ(after.mTransX2, 5.0f);
    float x, y;
    before.GetMatrix().TransformPoint(0, 0, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, -5.0f, 1e-5f);
    after.GetMatrix().TransformPoint(0, 0, x, y);
    EXPECT_NEAR(x, 5.0f, 1e-5f);
    EXPECT_NEAR(y, 0.0f, 1e-5f);

    // Scaling after a first translation, or by a negative y, needs the matrix.
    Transform2D movedThenScaled;
    movedThenScaled.Translate(1, 0);
    movedThenScaled.Scale(2, 2);
    EXPECT_TRUE(movedThenScaled.mComplex);
    // The translation is scaled too: x is (1 + 1) * 2 = 4, while y is 1 * 2 = 2.
    movedThenScaled.GetMatrix().TransformPoint(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    Transform2D flippedY;
    flippedY.Scale(1, -1);
    EXPECT_TRUE(flippedY.mComplex);
}
