#pragma once

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TriangleTarget.h"
#include "platform/DirectDraw.h"

#include <typeinfo>

namespace Engine {

class D3DInterface;
class DDInterface;
namespace Rotated {
struct Setup;
}

// An image that can live on a display surface as well as in memory. It keeps the whole
// memory image state and may own one surface in the display's pixel format. Each draw goes
// to the 3-D renderer (the display's draw surface in 3-D mode), to the memory image's own
// drawing (when the surface cannot show the result), or to the surface blitters, which write
// into the locked surface.
class DDImage : public MemoryImage {
public:
    DDInterface* mDisplayInterface;
    platform::dd::Surface* mSurface = nullptr; // one reference owned
    bool mSurfaceAdopted = false; // handed in by SetSurface: purges leave the image alone
    bool mNoLock = false; // the software surface path is off
    bool mVideoMemory = false; // surfaces are made in video memory
    bool mFirstPixelKey = false; // the colour key is the first pixel's colour
    bool mWantsSurface = false; // a surface was made once; rebuilt after purges
    bool mDrawToBits = false; // every draw goes to the memory bits
    int mLockCount = 0;
    uint64_t mSurfaceWrites = 0; // draws on the surface side so far (each ends in DropMemoryCopies)
    platform::dd::SurfaceDesc mLockedDesc; // filled by the outermost lock

    explicit DDImage(DDInterface* display);
    ~DDImage() override;

    // Drawing, routed per call.
    bool FillPolygon3D(const IntPoint* points, int count, const Rect* clipRect, const Color& color, int drawMode,
        int tx, int ty, bool flag) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void DrawAntiAliasedLine(
        double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const unsigned char* coverage, int coverX, int coverY, int coverPitch, int unused) override;
    void Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode) override;
    void BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode, double angle, float rotCenterX, float rotCenterY) override;
    void BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;
    void BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
        int drawMode, const Rect& srcRect, bool blend) override;
    void BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount, const Rect& clipRect,
        const Color& color, int drawMode, float tx, float ty, bool blend) override;
    void BlitMirrored(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;

    // Store.
    void DropBits() override;
    void FreeAllDerivedData() override;
    void ReapplyMemoryModes() override;
    void OnBitsChanged() override;
    void UpdateAlphaFlags() override;
    void FreeDisplayFormatData() override;
    void Create(int width, int height) override;
    uint32_t* GetBits() override;
    bool ConvertToPalette() override;

    // Surface.
    virtual void SetVideoMemory(bool videoMemory);
    virtual void SetSurfaceColorKey();
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    virtual void SetSurface(platform::dd::Surface* surface);
    bool MakeSurface();
    void ReleaseSurface();
    platform::dd::Surface* GetSurface();
    // Counts a draw on the surface side; a surface that holds the picture becomes its only copy.
    void DropMemoryCopies()
    {
        ++mSurfaceWrites;
        if (mSurface && HoldsArrays())
            FreeMemoryCopies();
    }
    // ReapplyMemoryModes with its answer: whether the image has its surface again.
    bool ReapplySurface();

    // The surface blitters by draw mode.
    virtual void FillRectNormal(const Rect& rect, const Color& color);
    virtual void FillRectAdditive(const Rect& rect, const Color& color);
    virtual void BlitNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void BlitAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color);
    virtual void DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color);
    virtual void DrawAntiAliasedLineNormal(double startX, double startY, double endX, double endY, const Color& color);
    virtual void DrawAntiAliasedLineAdditive(
        double startX, double startY, double endX, double endY, const Color& color);
    virtual void BlitMirroredNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void BlitMirroredAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    void BlitMultiply(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    // The clipping of the stretched mirrored blit: the destination cut by the clip, and the
    // source part that lands there (the part cut off on the right comes from the source's left).
    // False when nothing is left.
    static bool StretchMirrorClip(
        const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DoubleRect& clippedSrc, Rect& clippedDest);

    // Pixel format code of the locked surface for the software rasteriser (0 when unknown).
    int LockedFormatCode() const;
    // The locked surface as the software rasteriser's target, with clipRect cut to the image.
    TriangleTarget LockedTarget(const Rect& clipRect) const;
    // The 3-D renderer every draw on this image goes to: the display's, when the image is its 3-D
    // draw surface; null otherwise.
    D3DInterface* Renderer3D() const;

protected:
    // The alpha flags stay as they are while a surface exists.
    bool AlphaFlagsFollowPixels() const override;
    // The draw-routing tests.
    bool Is3DScreen() const;
    bool UsesMemoryPath(bool threeDCounts, bool transparentCounts = false) const;
    bool IsCursorAreaImage() const;

private:
    using LineBlitter = void (DDImage::*)(double, double, double, double, const Color&);
    // The routing the plain and the anti-aliased line share; they differ in their surface blitters.
    void RouteLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode,
        LineBlitter normal, LineBlitter additive);
    bool FillSurface();
    // The surface branch of the coverage fill.
    void SurfaceCoverageSpans(const Span* spans, int count, const Color& color, const unsigned char* coverage,
        int coverX, int coverY, int coverWidth);
    // The blit forms: the general form of the normal blit (plain or mirrored), the volatile
    // source's form, and the additive and multiply blits over colour runs. Positions and
    // source parts arrive clipped to both images.
    void GeneralNormal(MemoryImage& src, int x, int y, const Rect& part, const Color& color, bool mirrored);
    void VolatileBlit(MemoryImage& src, int x, int y, const Rect& part);
    void ColorRunBlit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode, bool mirrored);
    // A frame's most common draw, told apart before the routing: an untinted opaque picture in
    // memory, its part (x, y, srcRect) lying wholly on this image, onto this image's 32-bit
    // surface held locked by the widget manager. Copies it as the routing and the normal blit
    // would and answers true; answers false, having drawn nothing (the source perhaps made ready,
    // as the routing would), for any other draw.
    bool CopyOntoHeldLock(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    // The source's surface copied by DirectDraw, this surface unlocked around the copy when a
    // lock holds it (the lock count stays). False when the lock could not be taken again.
    bool BlitByDirectDraw(DDImage* src, int x, int y, const Rect& srcRect);
    bool BltAroundLock(DDImage* src, const platform::dd::DDRect& to, const platform::dd::DDRect& from);
    // The nearest-pixel stretch of the part of src onto dest (inside this image), into the locked surface.
    void NearestStretch(
        MemoryImage& src, const Rect& dest, const DoubleRect& part, const Color& color, int drawMode, bool mirrored);
    void RotatedOntoSurface(MemoryImage& src, const Rotated::Setup& setup, const Color& color, int drawMode);
    // Gives up the surface (unlocked first when a lock holds it); the memory side stays.
    void DropSurface();
    // The bits, their derived forms and the palette, freed.
    void FreeMemoryCopies();
};

// A blit's source as a memory image (null when it is none), and a memory image as a surface
// image: the two kinds every blit meets are told by their exact type, which costs less than
// a cast through the class tree; any other kind takes the cast.
inline MemoryImage* AsMemoryImage(Image* image)
{
    const std::type_info& type = typeid(*image);
    if (type == typeid(DDImage))
        return static_cast<DDImage*>(image);
    if (type == typeid(MemoryImage))
        return static_cast<MemoryImage*>(image);
    return dynamic_cast<MemoryImage*>(image);
}

inline DDImage* AsSurfaceImage(MemoryImage* image)
{
    const std::type_info& type = typeid(*image);
    if (type == typeid(DDImage))
        return static_cast<DDImage*>(image);
    if (type == typeid(MemoryImage))
        return nullptr;
    return dynamic_cast<DDImage*>(image);
}

} // namespace Engine
