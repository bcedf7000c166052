/*
 * Provides a font backed by a system face: it obtains a platform font handle, then measures and
 * draws text through it. The two constructors that take a face name both end in CreateFont, which
 * turns points into pixels and takes height and ascent from the handle; the copy constructor
 * clones the handle instead. Text comes in as code page 1251 and is converted on each call.
 * DrawString writes straight into the surface of a DDImage, under a lock the image already holds
 * or one taken for that call.
 */
#include "engine/resources/SysFont.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceHost.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "platform/CodePage.h"
#include "platform/SystemFont.h"

namespace Engine {

namespace {

constexpr int kDefaultResolution = 96;

// The result points into the surface's memory, so it may be used only while the lock that filled
// desc is held. The masks carry the channel layout, which the depth alone does not settle at 16
// bits.
platform::PixelTarget TargetOf(const platform::dd::SurfaceDesc& desc)
{
    platform::PixelTarget target;
    target.bits = desc.lpSurface;
    target.pitch = desc.lPitch;
    target.width = static_cast<int>(desc.dwWidth);
    target.height = static_cast<int>(desc.dwHeight);
    target.bytesPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    target.redMask = desc.ddpfPixelFormat.dwRBitMask;
    target.greenMask = desc.ddpfPixelFormat.dwGBitMask;
    target.blueMask = desc.ddpfPixelFormat.dwBBitMask;
    return target;
}

} // namespace

int PointsToPixels(int pointSize, int resolution)
{
    // MulDiv: the product over 72, rounded half away from zero.
    const long long product = static_cast<long long>(pointSize) * resolution;
    // Division truncates toward zero, so the half must carry the product's sign. For 11 points at
    // 96, (1056 + 36) / 72 gives 15, where plain division would give 14.
    const long long half = product >= 0 ? 36 : -36;
    return static_cast<int>((product + half) / 72);
}

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline)
    : mApp(ResourceHost::Current())
{
    CreateFont(faceName, pointSize, kDefaultResolution, bold, italic, underline);
}

// The unnamed int is ignored. Unlike the constructor above, this one sizes the font by the
// display's resolution, so the same point size can give a different pixel height.
SysFont::SysFont(
    ResourceHost* app, const std::string& faceName, int pointSize, int, bool bold, bool italic, bool underline)
    : mApp(app)
{
    CreateFont(faceName, pointSize, platform::DisplayDpi(), bold, italic, underline);
}

// Each copy has a handle of its own, so either font can be destroyed without affecting the other.
SysFont::SysFont(const SysFont& other) : Font(other), mFontHandle(other.mFontHandle->Clone()), mApp(other.mApp) { }

SysFont::~SysFont() = default;

void SysFont::CreateFont(
    const std::string& faceName, int pointSize, int resolution, bool bold, bool italic, bool underline)
{
    platform::SystemFontRequest request;
    request.face = platform::Cp1251ToUtf8(faceName);
    request.pixelHeight = PointsToPixels(pointSize, resolution);
    request.bold = bold;
    request.italic = italic;
    request.underline = underline;
    mFontHandle = platform::CreateSystemFont(request);
    mHeight = mFontHandle->Height();
    mAscent = mFontHandle->Ascent();
}

Font* SysFont::Duplicate() { return new SysFont(*this); }

int SysFont::GetStringWidth(const std::string& text) { return mFontHandle->Measure(platform::Cp1251ToWide(text)); }

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clipRect)
{
    // Only a DDImage has a surface to write to; with no graphics, no destination or another kind
    // of image, nothing is drawn.
    auto* image = g != nullptr ? dynamic_cast<DDImage*>(g->mDestImage) : nullptr;
    if (image == nullptr)
        return;
    platform::dd::Surface* surface = image->GetSurface();
    if (surface == nullptr)
        return;
    // A surface the image holds locked is drawn into through that lock.
    platform::dd::SurfaceDesc desc;
    const bool heldLocked = image->mLockCount > 0 && image->mLockedDesc.lpSurface != nullptr;
    if (heldLocked) {
        desc = image->mLockedDesc;
    } else {
        // DirectDraw expects the caller to fill in the structure's size before Lock.
        desc.dwSize = sizeof desc;
        if (surface->Lock(nullptr, &desc, platform::dd::DDLOCK_WAIT, nullptr) != platform::dd::DD_OK)
            return;
    }
    const int bits = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
    if (bits == 16 || bits == 32) {
        const int left = static_cast<int>(static_cast<float>(x) + g->mTransX);
        // Truncation is applied to the top edge, and the ascent is added back afterwards. With y
        // 5, ascent 12 and a shift of 0.5, -5.5 becomes -5 and Draw receives 7; truncating 6.5
        // directly would give 6.
        const int top = static_cast<int>(static_cast<float>(y - mAscent + 1) + g->mTransY);
        // The clip is passed as edges, not as a size: x 10 and width 50 give a right edge of 60.
        // The translation is not applied to it, so clipRect must already be in image coordinates.
        const platform::TextClip clip{
            clipRect.mX, clipRect.mY, clipRect.mX + clipRect.mWidth, clipRect.mY + clipRect.mHeight};
        // Packed as 0xRRGGBB with alpha left out: 255, 128, 0 gives 0xFF8000. The masks keep each
        // channel from spilling into its neighbour.
        const uint32_t rgb = (static_cast<uint32_t>(color.mRed & 0xFF) << 16)
            | (static_cast<uint32_t>(color.mGreen & 0xFF) << 8) | static_cast<uint32_t>(color.mBlue & 0xFF);
        mFontHandle->Draw(TargetOf(desc), clip, left, top + mAscent, platform::Cp1251ToWide(text), rgb);
    }
    // A lock that was already held belongs to whoever took it and must stay in place.
    if (!heldLocked)
        surface->Unlock(nullptr);
    // The surface was written directly, so copies of the pixels kept elsewhere by the image would
    // no longer match it.
    image->DropMemoryCopies();
}

} // namespace Engine
