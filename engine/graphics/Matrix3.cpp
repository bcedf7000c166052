/*
 * Implements a 3x3 matrix for 2D transforms. Translate, Rotate and Scale each build a small matrix
 * and multiply it from the left onto the current one, so calls take effect on a point in the order
 * they are made.
 */
#include "engine/graphics/Matrix3.h"

#include <cmath>

namespace Engine {

Matrix3::Matrix3() { LoadIdentity(); }

void Matrix3::LoadIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = (r == c) ? 1.0f : 0.0f;
}

void Matrix3::Multiply(const Matrix3& other, Matrix3& destination) const
{
    // Collecting into a local lets the destination be one of the operands, as in the calls below.
    Matrix3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            long double sum = 0.0L;
            for (int k = 0; k < 3; ++k)
                sum += static_cast<long double>(m[r][k]) * static_cast<long double>(other.m[k][c]);
            result.m[r][c] = static_cast<float>(sum);
        }
    destination = result;
}

// The bottom row is ignored and there is no perspective division.
void Matrix3::TransformPoint(float x, float y, float& outX, float& outY) const
{
    float rx = m[0][0] * x + m[0][1] * y + m[0][2];
    float ry = m[1][0] * x + m[1][1] * y + m[1][2];
    outX = rx;
    outY = ry;
}

// With z 0 the translation column drops out; with z 1 it applies in full.
void Matrix3::TransformVector(float x, float y, float z, float& outX, float& outY, float& outZ) const
{
    float rx = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    float ry = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    float rz = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    outX = rx;
    outY = ry;
    outZ = rz;
}

void Matrix3::Translate(float tx, float ty)
{
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    t.Multiply(*this, *this);
}

void Matrix3::Rotate(float angle)
{
    Matrix3 r;
    long double a = angle;
    float c = static_cast<float>(std::cos(a));
    float s = static_cast<float>(std::sin(a));
    // With y pointing down, a positive angle turns counterclockwise: a quarter turn takes (1, 0)
    // to about (0, -1).
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    r.Multiply(*this, *this);
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.Multiply(*this, *this);
}

} // namespace Engine
