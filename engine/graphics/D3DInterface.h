#pragma once

// The accelerated renderer of the display's 3-D mode. Only its outline exists so far: the
// display and the surface images call it by these names, every draw does nothing and the
// initialisation reports that 3-D drawing is not available, so the display stays on its
// 2-D path.

#include "engine/graphics/Image.h"
#include "engine/graphics/types/Color.h"
#include "engine/graphics/types/Rect.h"
#include "engine/graphics/types/TexturedVertex.h"

#include <cstdint>
#include <string>

namespace Engine {

class DDInterface;
class Matrix3;
class MemoryImage;

// The text of the last failed 3-D call; the display leaves 3-D mode while it is not empty.
extern std::string gD3DErrorText;

class D3DInterface {
public:
    bool mSceneBegun = false;

    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool Init(DDInterface* display);
    void Cleanup();
    bool PreDraw();
    void EndScene();
    // A transform is pushed on the 3-D drawing (surface image blits then go through it).
    bool HasTransform() const { return false; }

    void RemoveImageTexture(MemoryImage* image);
    bool RecoverBits(MemoryImage* image);

    virtual void Blt(
        Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void BltF(
        Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode);
    void BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect, const Color& color,
        int drawMode, bool fastStretch, bool mirror);
    void BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
        double angle, float centerX, float centerY, const Rect& srcRect);
    void BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode, const Rect& srcRect,
        const Matrix3& matrix, bool linear, float x, float y, bool centred);
    void DrawTrianglesTex(const TexturedVertex* vertices, int triangleCount, const Color& color, int drawMode,
        Image* image, float tx, float ty, bool linear);
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    void FillRect(const Rect& rect, const Color& color, int drawMode);
    void FillPoly(
        const IntPoint* points, int count, const Rect* clipRect, const Color& color, int drawMode, int tx, int ty);
};

} // namespace Engine
