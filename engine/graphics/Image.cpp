/*
 * Supplies the default behaviour of an image: most drawing operations do nothing, and a concrete
 * image overrides those it supports. Outlines and span fills are expressed through the virtual
 * FillRect, so overriding that one operation makes them work too. The rest looks after the cel
 * grid and the owned animation description.
 */
#include "engine/graphics/Image.h"

#include "engine/graphics/ImageAnimInfo.h"

namespace Engine {

Image::Image() = default;

// The animation info is duplicated because each image deletes its own. mDrawn and mFilePath are
// not copied and start at their defaults.
Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows), mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? new ImageAnimInfo(*other.mAnimInfo) : nullptr)
{
}

Image::~Image() { delete mAnimInfo; }

// The false result tells the caller that no polygon was filled.
bool Image::FillPolygon3D(const IntPoint*, int, const Rect*, const Color&, int, int, int, bool) { return false; }

void Image::FillRect(const Rect&, const Color&, int) { }

// The outline spans width + 1 by height + 1 pixels. For (10, 20, 5, 3) the rows are y 20 and 23
// over x 10 to 15, and the sides cover y 21 to 22. Leaving the corners to the rows keeps a
// translucent colour from being blended there twice.
void Image::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    FillRect(Rect(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(Rect(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) { }

void Image::DrawLine(double, double, double, double, const Color&, int) { }

void Image::DrawAntiAliasedLine(double, double, double, double, const Color&, int) { }

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, int, const unsigned char*, int, int, int, int) { }

void Image::Blit(Image*, int, int, const Rect&, const Color&, int) { }

void Image::BlitAtFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) { }

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) { }

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) { }

void Image::BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) { }

void Image::BlitTexturedTriangles(
    Image*, const TexturedVertex*, int, const Rect&, const Color&, int, float, float, bool)
{
}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, int) { }

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) { }

void Image::CopyAttributes(const Image* other)
{
    mNumRows = other->mNumRows;
    mNumCols = other->mNumCols;
    // Copying before deleting keeps the source intact when an image is passed to itself.
    ImageAnimInfo* copy = other->mAnimInfo ? new ImageAnimInfo(*other->mAnimInfo) : nullptr;
    delete mAnimInfo;
    mAnimInfo = copy;
}

Rect Image::GetCelRect(int cel) const
{
    int celWidth = GetCelWidth();
    int celHeight = GetCelHeight();
    // Guards the division below against a grid without columns. In a 128 by 64 image with 4
    // columns and 2 rows, cel 5 is column 1 of row 1: (32, 32, 32, 32).
    int cols = mNumCols > 0 ? mNumCols : 1;
    return Rect(celWidth * (cel % cols), celHeight * (cel / cols), celWidth, celHeight);
}

} // namespace Engine
