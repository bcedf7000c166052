#pragma once

#include "engine/graphics/DrawMode.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "engine/types/TexturedVertex.h"

#include <string>

namespace Engine {

class ImageAnimInfo;
class Matrix3;

// One run of a span fill: the pixels (x .. x + width - 1, y).
struct Span {
    int mY;
    int mX;
    int mWidth;
};

// A point of a filled polygon.
struct IntPoint {
    int mX;
    int mY;
};

// The abstract drawing target and source. It holds the size, the cel grid and the
// animation description; concrete images answer the drawing operations. The
// integer operations receive rectangles already translated and clipped by the
// drawing context; the float, rotated, stretched, matrix and triangle operations
// receive the clip rectangle and clip themselves.
class Image {
public:
    bool mDrawn = false; // used as the source of a blit at least once
    std::string mFilePath; // the file the image was loaded from
    int mWidth = 0;
    int mHeight = 0;
    int mNumRows = 1; // rows of the cel grid
    int mNumCols = 1; // columns of the cel grid
    ImageAnimInfo* mAnimInfo = nullptr; // owned; null when not animated

    Image();
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    virtual bool FillPolygon3D(const IntPoint* points, int count, const Rect* clipRect, const Color& color,
        int drawMode, int tx, int ty, bool flag);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    virtual void DrawAntiAliasedLine(
        double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const unsigned char* coverage, int coverX, int coverY, int coverPitch, int unused);
    virtual void Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BlitAtFloat(
        Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode);
    virtual void BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, double angle, float rotCenterX, float rotCenterY);
    virtual void BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch);
    virtual void BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
        const Color& color, int drawMode, const Rect& srcRect, bool blend);
    virtual void BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount,
        const Rect& clipRect, const Color& color, int drawMode, float tx, float ty, bool blend);
    virtual void BlitMirrored(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch);

    // Cel rows, cel columns and a deep copy of the other's animation info; size and path stay.
    void CopyAttributes(const Image* other);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const { return mNumCols > 0 ? mWidth / mNumCols : 0; }
    int GetCelHeight() const { return mNumRows > 0 ? mHeight / mNumRows : 0; }
    // Source rectangle of cel n, cels numbered row by row.
    Rect GetCelRect(int cel) const;
};

} // namespace Engine
