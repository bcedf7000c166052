/*
 * Gathers translations, rotations and scales as parameters and builds the matrix from them only on
 * demand. When a call does not fit the parameters, MakeComplex folds them into the matrix, and
 * later calls change that matrix directly.
 */
#include "engine/graphics/Transform2D.h"

namespace Engine {

void Transform2D::CalcMatrix()
{
    if (!mNeedCalcMatrix)
        return;
    mNeedCalcMatrix = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mHaveScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHaveRot) {
        mMatrix.Rotate(mRot);
    }
    if (mTransX2 != 0.0f || mTransY2 != 0.0f)
        mMatrix.Translate(mTransX2, mTransY2);
}

void Transform2D::MakeComplex()
{
    // CalcMatrix leaves mNeedCalcMatrix clear and no call sets it once mComplex is true, so
    // GetMatrix never rebuilds from the stale parameters over the accumulated matrix.
    mComplex = true;
    CalcMatrix();
}

void Transform2D::Translate(float tx, float ty)
{
    if (mComplex) {
        mMatrix.Translate(tx, ty);
        return;
    }
    mNeedCalcMatrix = true;
    if (mHaveRot || mHaveScale) {
        mTransX2 += tx;
        mTransY2 += ty;
    } else {
        mTransX1 += tx;
        mTransY1 += ty;
    }
}

void Transform2D::Rotate(float angle)
{
    if (mComplex) {
        mMatrix.Rotate(angle);
        return;
    }
    if (!mHaveScale) {
        mRot += angle;
        mNeedCalcMatrix = true;
        mHaveRot = true;
        return;
    }
    MakeComplex();
    mMatrix.Rotate(angle);
}

void Transform2D::Scale(float sx, float sy)
{
    if (mComplex) {
        mMatrix.Scale(sx, sy);
        return;
    }
    // A negative sx stays simple only as a pure mirror: with mScaleX at 1, -1 qualifies but -2
    // goes to the matrix.
    bool simple
        = !mHaveRot && mTransX1 == 0.0f && mTransY1 == 0.0f && sy >= 0.0f && (sx >= 0.0f || sx * mScaleX == -1.0f);
    if (simple) {
        mNeedCalcMatrix = true;
        mHaveScale = true;
        mScaleX *= sx;
        mScaleY *= sy;
        return;
    }
    MakeComplex();
    mMatrix.Scale(sx, sy);
}

const Matrix3& Transform2D::GetMatrix()
{
    CalcMatrix();
    return mMatrix;
}

} // namespace Engine
