#include "engine/graphics/D3DInterface.h"

namespace Engine {

std::string gD3DErrorText;

D3DInterface::D3DInterface() = default;

D3DInterface::~D3DInterface() { Cleanup(); }

bool D3DInterface::Init(DDInterface*)
{
    gD3DErrorText = "3-D drawing is not available";
    return false;
}

void D3DInterface::Cleanup()
{
    if (mSceneBegun) {
        mSceneBegun = false;
        gD3DErrorText.clear();
    }
}

bool D3DInterface::PreDraw() { return false; }

void D3DInterface::EndScene() { mSceneBegun = false; }

void D3DInterface::RemoveImageTexture(MemoryImage*) { }

bool D3DInterface::RecoverBits(MemoryImage*) { return false; }

void D3DInterface::Blt(Image* image, float, float, const Rect&, const Color&, int, bool) { image->mDrawn = true; }

void D3DInterface::BltF(Image* image, float, float, const Rect&, const Rect&, const Color&, int)
{
    image->mDrawn = true;
}

void D3DInterface::BltMirror(Image* image, float, float, const Rect&, const Color&, int, bool) { image->mDrawn = true; }

void D3DInterface::StretchBlt(Image* image, const Rect&, const Rect&, const Rect*, const Color&, int, bool, bool)
{
    image->mDrawn = true;
}

void D3DInterface::BltRotated(
    Image* image, float, float, const Rect*, const Color&, int, double, float, float, const Rect&)
{
    image->mDrawn = true;
}

void D3DInterface::BltTransformed(
    Image* image, const Rect*, const Color&, int, const Rect&, const Matrix3&, bool, float, float, bool)
{
    image->mDrawn = true;
}

void D3DInterface::DrawTrianglesTex(const TexturedVertex*, int, const Color&, int, Image* image, float, float, bool)
{
    image->mDrawn = true;
}

void D3DInterface::DrawLine(double, double, double, double, const Color&, int) { }

void D3DInterface::FillRect(const Rect&, const Color&, int) { }

void D3DInterface::FillPoly(const IntPoint*, int, const Rect*, const Color&, int, int, int) { }

} // namespace Engine
