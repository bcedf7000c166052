#pragma once

namespace Engine {

// 3x3 float matrix, row major (m[row][column]); a point is the column (x, y, 1)
// multiplied from the right. Angles in radians.
class Matrix3 {
public:
    float m[3][3];

    Matrix3(); // the identity
    void LoadIdentity();

    // destination = this * other; the destination may be either operand.
    void Multiply(const Matrix3& other, Matrix3& destination) const;
    void TransformPoint(float x, float y, float& outX, float& outY) const;
    void TransformVector(float x, float y, float z, float& outX, float& outY, float& outZ) const;

    // Each applies after the existing transform (this = M * this).
    void Translate(float tx, float ty);
    void Rotate(float angle);
    void Scale(float sx, float sy);
};

} // namespace Engine
