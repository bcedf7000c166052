#pragma once

#include "engine/graphics/Matrix3.h"

namespace Engine {

// A 2-D transform that keeps the simple cases (translation, scale or mirror,
// rotation) as parameters so that they can be drawn with the plain blits, and
// turns into a full matrix only when a combination needs one.
class Transform2D {
public:
    Matrix3 mMatrix;
    bool mNeedCalcMatrix = true; // the matrix must be rebuilt from the parameters
    bool mComplex = false; // matrix form: the parameters are no longer used
    bool mHaveRot = false;
    bool mHaveScale = false;
    float mTransX1 = 0.0f; // applied before the scale or rotation
    float mTransY1 = 0.0f;
    float mTransX2 = 0.0f; // applied after it
    float mTransY2 = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRot = 0.0f;

    Transform2D() = default;

    void Translate(float tx, float ty);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    const Matrix3& GetMatrix();

private:
    void MakeComplex();
    void CalcMatrix();
};

} // namespace Engine
