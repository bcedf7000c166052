/*
 * Brings up and tears down the DirectDraw display that frames are drawn into and shown on. Init
 * clears old state, creates the interface objects, lets the hardware test decide on 3-D, then
 * hands over to the windowed or full-screen path, which creates the primary surface before the
 * draw surface. Surface creation goes through CreateSurface, which checks the results against the
 * primary's pixel format. Cursor surfaces, lookup tables, the screen image and the 3-D renderer
 * follow, since they build on those surfaces. Methods called within Init take mCritSect again on
 * the same thread, so the lock has to be re-entrant.
 */
#include "engine/graphics/DDInterface.h"

#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/toolbox/DirectXErrors.h"
#include "engine/toolbox/Formatting.h"
#include "platform/DebugOutput.h"
#include "platform/DirectDrawEnvironment.h"

#include <algorithm>

namespace Engine {

using namespace platform::dd;

// Rewritten by CreateSurface whenever a surface is made while a primary exists, the primary itself
// included.
bool gIsRGBOrder = false;

namespace {

// The display library's two creators, looked up when a display is made.
DirectDrawCreateFn gDirectDrawCreate = nullptr;
DirectDrawCreateExFn gDirectDrawCreateEx = nullptr;

// Takes the pointer by reference so that the caller's own copy becomes null. That makes a second
// release harmless and lets Cleanup run on a half-built display.
template <typename T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

DDInterface::DDInterface(DDInterfaceSeam* app) : mApp(app), mD3DInterface(new D3DInterface())
{
    gDirectDrawCreate = LookUpDirectDrawCreate();
    gDirectDrawCreateEx = LookUpDirectDrawCreateEx();
}

// Cleanup still calls into mD3DInterface, so it has to run before the delete. The tester is
// deleted here and not in Cleanup because it must outlive re-initialisation: its presence stops
// the hardware test from running again.
DDInterface::~DDInterface()
{
    Cleanup();
    delete mD3DInterface;
    delete mD3DTester;
}

std::string DDInterface::ResultToString(int code)
{
    switch (code) {
    case RESULT_OK:
        return "RESULT_OK";
    case RESULT_FAIL:
        return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL:
        return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL:
        return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL:
        return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL:
        return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH:
        return "RESULT_INVALID_COLORDEPTH";
    default:
        return "RESULT_UNKNOWN";
    }
}

SurfaceDesc2 DDInterface::SizedSurfaceDesc(int width, int height, uint32_t caps)
{
    SurfaceDesc2 desc;
    // DirectDraw identifies the structure version by dwSize: 124 bytes for the second description,
    // 108 for the first. A wrong size makes the call fail.
    desc.dwSize = 124;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// Returns true on failure, so callers write "if (CheckResult(...)) return". A successful result
// leaves mErrorString as it was, which keeps the text of the last failure.
bool DDInterface::CheckResult(Result result, const char* name)
{
    if (!Failed(result))
        return false;
    mErrorString = FormatToString("%s: %s", name, GetDirectXErrorText(static_cast<uint32_t>(result)).c_str());
    return true;
}

// Registers an image without owning it. The set ignores a repeated insert, and RemoveDDImage
// ignores an image that is not in it.
void DDInterface::AddDDImage(DDImage* image)
{
    CriticalSectionLock lock(mCritSect);
    mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    CriticalSectionLock lock(mCritSect);
    mDDImageSet.erase(image);
}

void DDInterface::RemoveImageTexture(MemoryImage* image) { mD3DInterface->RemoveImageTexture(image); }

// Creates through the newer interface when there is one, otherwise through the first with a
// shortened description. Once a primary exists, it also demands that the primary be 16 or 32 bits
// deep. The primary passes through this check too: when the caller hands in &mPrimarySurface, the
// member is already set by the time it is tested.
Result DDInterface::CreateSurface(SurfaceDesc2* desc, Surface** surface)
{
    CriticalSectionLock lock(mCritSect);
    Result result;
    if (mDD7) {
        result = mDD7->CreateSurface(desc, surface, nullptr);
    } else if (mDD) {
        // The first interface takes the short description; colour keys are not carried over.
        SurfaceDesc shortDesc;
        shortDesc.dwSize = 108;
        shortDesc.dwFlags = desc->dwFlags;
        shortDesc.dwHeight = desc->dwHeight;
        shortDesc.dwWidth = desc->dwWidth;
        shortDesc.lPitch = desc->lPitch;
        shortDesc.dwBackBufferCount = desc->dwBackBufferCount;
        shortDesc.dwMipMapCount = desc->dwMipMapCount;
        shortDesc.dwAlphaBitDepth = desc->dwAlphaBitDepth;
        shortDesc.dwReserved = desc->dwReserved;
        shortDesc.lpSurface = desc->lpSurface;
        shortDesc.ddpfPixelFormat = desc->ddpfPixelFormat;
        shortDesc.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
        result = mDD->CreateSurface(&shortDesc, surface, nullptr);
    } else {
        *surface = nullptr;
        return DDERR_NOTINITIALIZED;
    }
    // Without a primary there is no format to compare with, so the result goes back as it is.
    if (Failed(result) || !mPrimarySurface)
        return result;

    SurfaceDesc primary;
    primary.dwSize = 108;
    primary.dwFlags = DDSD_PIXELFORMAT;
    if (Failed(mPrimarySurface->GetSurfaceDesc(&primary)))
        return result;
    const PixelFormat& format = primary.ddpfPixelFormat;
    // With 5-6-5 masks, blue 0x001F < green 0x07E0 < red 0xF800 gives true; with red and blue
    // swapped it gives false.
    gIsRGBOrder = format.dwBBitMask < format.dwGBitMask && format.dwGBitMask < format.dwRBitMask;
    if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32) {
        // Drops the new surface and nulls the caller's pointer, so that an error result does not
        // come with a live surface. InitWindowed turns this code into RESULT_INVALID_COLORDEPTH.
        ReleaseAndClear(*surface);
        return DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

void DDInterface::ClearSurface(Surface* surface)
{
    if (!surface)
        return;
    SurfaceDesc desc;
    desc.dwSize = 108;
    if (Failed(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        return;
    // Only the pixels of a row are zeroed, while the step between rows is lPitch, which may be
    // larger. A 640-pixel row at 16 bits is 2 * 640 = 1280 bytes, whatever the pitch.
    size_t rowBytes = desc.ddpfPixelFormat.dwRGBBitCount / 8 * desc.dwWidth;
    for (uint32_t y = 0; y < desc.dwHeight; ++y)
        std::fill_n(static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch, rowBytes, 0);
    surface->Unlock(nullptr);
}

// Releases in reverse order of dependence: the renderer first, then image wrappers before the
// surfaces they wrap, and surfaces before the DirectDraw objects. Pointers are nulled on the way,
// so it can run repeatedly; Init starts with it and the destructor ends with it. mIs3D and
// mDrawInVideoMemory are kept for the next Init.
void DDInterface::Cleanup()
{
    CriticalSectionLock lock(mCritSect);
    // Redraw tests this flag under the same lock and returns false from here on, so it does not
    // touch the released surfaces.
    mInitialized = false;
    mD3DInterface->Cleanup();
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    ReleaseAndClear(mOldCursorArea);
    ReleaseAndClear(mNewCursorArea);
    // The record is detached before the screen image it may be attached to is deleted.
    mDrawRecord.Attach(nullptr);
    delete mScreenImage;
    mScreenImage = nullptr;
    ReleaseAndClear(mDrawSurface);
    ReleaseAndClear(mSecondarySurface);
    ReleaseAndClear(mPrimarySurface);
    if (mDD) {
        // Gives up exclusive mode while the interface still exists; after the release there is
        // nothing left to ask.
        mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
        ReleaseAndClear(mDD);
    }
    ReleaseAndClear(mDD7);
    mHasOldCursorArea = false;
}

void DDInterface::DebugLine(const char* format, int width, int height, const AspectRatio& aspect)
{
    // The casts match the %lu fields of the callers' formats, which take width and height before
    // the aspect's two numbers.
    platform::DebugOutput(FormatToString(format, static_cast<unsigned long>(width), static_cast<unsigned long>(height),
        aspect.mNumerator, aspect.mDenominator));
}

// Runs the 3-D test at most once per object and returns true only if it ran. It settles mIs3D,
// which later picks the surface capabilities, so Init calls it before creating surfaces. A result
// with no failure or warning turns 3-D on if auto-enable is set; a failure turns it off. A warning
// turns it off only when the results are fresh; with older results mIs3D stays as it was.
bool DDInterface::RunHardwareTest(WindowHandle window)
{
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    if (mD3DTester)
        return false;
    if (!settings.mRunHardwareTest && !settings.mAutoEnable3D)
        return false;
    mD3DTester = new D3DTester(mApp);
    mD3DTester->SetVidMemoryConstraints(settings.mMinVideoMemory3D, settings.mRecommendedVideoMemory3D);
    mD3DTester->Run(window, mDD7);
    if (settings.mAutoEnable3D && mD3DTester->mFailureReason.empty() && mD3DTester->mWarning.empty())
        mIs3D = true;
    if (!mD3DTester->mFailureReason.empty())
        mIs3D = false;
    if (mD3DTester->mFreshResults && (!mD3DTester->mFailureReason.empty() || !mD3DTester->mWarning.empty()))
        mIs3D = false;
    return true;
}

// Needs the channel bits and masks, so Init calls SetPixelFormat just before it.
void DDInterface::CreateLookupTables()
{
    auto addTable = [](std::vector<int>& table, int bits) {
        int max = (1 << bits) - 1;
        // Indexed by the sum of two channel values, so the size covers the largest sum. For 5 bits
        // max is 31 and there are 63 entries: 10 + 15 gives 25, while 20 + 15 = 35 gives 31.
        table.assign(static_cast<size_t>(2 * max + 1), max);
        for (int i = 0; i < max; ++i)
            table[static_cast<size_t>(i)] = i;
    };
    addTable(mRedAddTable, mRedBits);
    addTable(mGreenAddTable, mGreenBits);
    addTable(mBlueAddTable, mBlueBits);
    for (uint32_t j = 0; j < 256; ++j) {
        uint32_t r = static_cast<uint32_t>(mRedMask), g = static_cast<uint32_t>(mGreenMask),
                 b = static_cast<uint32_t>(mBlueMask);
        // Scales the mask by j/255 and masks off the bits that spill below the channel. For mask
        // 0xF800 and j = 128, 63488 * 128 / 255 = 31868 (0x7C7C), which masks to 0x7800, or 15 of
        // 31. Unsigned arithmetic matters: 0xFF0000 * 255 fits in 32 bits unsigned but not signed.
        mRedIntensity[j] = static_cast<int>(r & (r * j / 255));
        mGreenIntensity[j] = static_cast<int>(g & (g * j / 255));
        mBlueIntensity[j] = static_cast<int>(b & (b * j / 255));
    }
}

// Chooses the surface that the screen image wraps and rebuilds that image, so pointers from an
// earlier GetScreenImage are no longer valid afterwards. Full screen already has its back buffer
// as mSecondarySurface; windowed mode gets an off-screen one on first use. If that cannot be
// created, the mode falls back to mDrawSurface.
void DDInterface::SetDrawSurfaceInVideoMemory(bool videoMemory)
{
    CriticalSectionLock lock(mCritSect);
    mDrawInVideoMemory = videoMemory;
    if (mDrawInVideoMemory && !mSecondarySurface) {
        SurfaceDesc2 desc = SizedSurfaceDesc(mWidth, mHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
        if (Failed(CreateSurface(&desc, &mSecondarySurface)))
            mDrawInVideoMemory = false;
    }
    mDrawRecord.Attach(nullptr);
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mDrawInVideoMemory ? mSecondarySurface : mDrawSurface);
    mScreenImage->mVideoMemory = mDrawInVideoMemory;
    mScreenImage->SetAlphaFlags(false, false);
}

// Returns RESULT_OK or the code of the first step that failed. A failed run leaves mInitialized
// false, so Redraw refuses to work, and what was already created stays in the members until the
// next Cleanup.
int DDInterface::Init(WindowHandle window, bool windowed)
{
    CriticalSectionLock lock(mCritSect);
    mInitialized = false;
    Cleanup();

    Result created = DD_OK;
    if (gDirectDrawCreateEx) {
        if (CheckResult(gDirectDrawCreateEx(nullptr, &mDD7, InterfaceId::DirectDraw7, nullptr), "DirectDrawCreateEx"))
            return RESULT_DD_CREATE_FAIL;
        // The windowed and full-screen paths call through mDD, so the older interface is fetched
        // from the newer object as well. Both pointers hold a reference, and Cleanup releases
        // both.
        if (CheckResult(mDD7->QueryInterface(InterfaceId::DirectDraw, &mDD), "QueryrInterface IID_IDirectDraw"))
            return RESULT_DD_CREATE_FAIL;
    } else {
        created = gDirectDrawCreate(nullptr, &mDD, nullptr);
    }

    if (RunHardwareTest(window) && mD3DTester->mFreshResults)
        DisplaySeam::HardwareTestFinished(mApp);

    // Read after the test, so that settings changed during HardwareTestFinished are picked up.
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    mHWnd = window;
    mWidth = settings.mWidth;
    mHeight = settings.mHeight;
    mAspect.Set(mWidth, mHeight);
    DesktopMetrics desktop = GetDesktopMetrics();
    mDesktopWidth = desktop.width;
    mDesktopHeight = desktop.height;
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mIsWidescreen = false;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    DisplaySeam::Of(mApp).SetPresentationRect(mPresentationRect);
    mFullscreenBits = settings.mFullScreenBits;
    mIsWindowed = windowed;
    mHasOldCursorArea = false;

    DebugLine("Application requests %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

    if (CheckResult(created, "DirectDrawCreate"))
        return RESULT_DD_CREATE_FAIL;

    int result = windowed ? InitWindowed() : InitFullScreen();
    if (result != RESULT_OK)
        return result;

    DebugLine("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);

    uint32_t hertz = 0;
    Result frequency = mDD->GetMonitorFrequency(&hertz);
    // Keeps the rate between 60 and 100, which also rules out a division by zero below. A frame
    // therefore lasts from 1000 / 60 = 16 down to 10 milliseconds. A failed query or a rate
    // outside the range is reported as broken vertical sync.
    if (Failed(frequency) || hertz < 60) {
        DisplaySeam::Of(mApp).SetVSyncBroken(true);
        hertz = 60;
    } else if (hertz > 100) {
        DisplaySeam::Of(mApp).SetVSyncBroken(true);
        hertz = 100;
    }
    mRefreshRate = hertz;
    mMillisecondsPerFrame = 1000 / mRefreshRate;

    const char* areaNames[2] = {"CreateSurface OldCursorArea", "CreateSurface NewCursorArea"};
    // Surfaces are stored straight into the members, so if the second one fails, Cleanup still
    // finds the first.
    Surface** areas[2] = {&mOldCursorArea, &mNewCursorArea};
    DDImage** areaImages[2] = {&mOldCursorAreaImage, &mNewCursorAreaImage};
    for (int i = 0; i < 2; ++i) {
        SurfaceDesc2 desc
            = SizedSurfaceDesc(mCursorWidth, mCursorHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
        if (CheckResult(CreateSurface(&desc, areas[i]), areaNames[i]))
            return RESULT_SURFACE_FAIL;
        *areaImages[i] = new DDImage(this);
        (*areaImages[i])->SetSurface(*areas[i]);
        (*areaImages[i])->SetAlphaFlags(false, false);
    }

    if (mPrimarySurface) {
        SurfaceDesc desc;
        desc.dwSize = 108;
        if (CheckResult(mPrimarySurface->GetSurfaceDesc(&desc), "GetSurfaceDesc Primary"))
            return RESULT_SURFACE_FAIL;
        const PixelFormat& format = desc.ddpfPixelFormat;
        if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32)
            return RESULT_INVALID_COLORDEPTH;
        SetPixelFormat(static_cast<int>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
        CreateLookupTables();
    }

    // Comes after the draw surface exists, because it builds the screen image around it. Passing
    // the current flag keeps the chosen mode across re-initialisation.
    SetDrawSurfaceInVideoMemory(mDrawInVideoMemory);

    if (mIs3D && !mD3DInterface->Init(this)) {
        mErrorString = "3D init error: " + gD3DErrorText;
        return RESULT_3D_FAIL;
    }

    mInitialized = true;
    return RESULT_OK;
}

// With a forced aspect wider than the requested one, the window grows sideways and the picture is
// either centred in it or widened to fill it. Width, height and aspect must be final before
// CreateDrawSurfaceAndClipper, which sizes the draw surface from them.
int DDInterface::InitWindowed()
{
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    platform::DebugOutput(FormatToString("Hack aspect is                   [%2d:%2d]\n",
        settings.mAspectRatio.mNumerator, settings.mAspectRatio.mDenominator));
    if (settings.mForceAspect && mAspect.IsNarrowerThan(settings.mAspectRatio)) {
        mIsWidescreen = true;
        // For 800 x 600 forced to 16:9 this gives 16 * 600 / 9 = 1066. The client area moves left
        // by (1066 - 800) / 2 = 133, so it grows evenly on both sides, and without widening the
        // picture starts at x = 133.
        mDisplayWidth = settings.mAspectRatio.mNumerator * mHeight / settings.mAspectRatio.mDenominator;
        mDisplayHeight = mHeight;
        mDisplayAspect = settings.mAspectRatio;
        int clientX = 0, clientY = 0;
        DisplaySeam::GetClientOrigin(mApp, mHWnd, clientX, clientY);
        DisplaySeam::SetClientArea(mApp, mHWnd, clientX - (mDisplayWidth - mWidth) / 2,
            clientY - (mDisplayHeight - mHeight) / 2, mDisplayWidth, mDisplayHeight);
        if (settings.mWidenToAspect) {
            mWidth = mDisplayWidth;
            mHeight = mDisplayHeight;
            mAspect = mDisplayAspect;
            mPresentationRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
        } else {
            mPresentationRect = Rect((mDisplayWidth - mWidth) / 2, 0, mWidth, mHeight);
        }
        DisplaySeam::Of(mApp).SetPresentationRect(mPresentationRect);
    }
    DebugLine("Window is            %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);

    // DirectDraw wants a cooperative level set before surfaces are created.
    mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);

    SurfaceDesc2 desc;
    desc.dwSize = 124;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    Result result = CreateSurface(&desc, &mPrimarySurface);
    if (CheckResult(result, "CreateSurface Windowed Primary"))
        return result == DDERR_INVALIDPIXELFORMAT ? RESULT_INVALID_COLORDEPTH : RESULT_SURFACE_FAIL;

    return CreateDrawSurfaceAndClipper("Windowed");
}

// Requires an existing primary surface, since the clipper is attached to it. In 3-D the draw
// surface must be a render target in video memory; in 2-D it stays in system memory.
int DDInterface::CreateDrawSurfaceAndClipper(const std::string& mode)
{
    SurfaceDesc2 desc = SizedSurfaceDesc(mWidth, mHeight,
        DDSCAPS_OFFSCREENPLAIN | (mIs3D ? DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE : DDSCAPS_SYSTEMMEMORY));
    if (CheckResult(CreateSurface(&desc, &mDrawSurface), ("CreateSurface " + mode + " DrawSurface").c_str()))
        return RESULT_SURFACE_FAIL;

    Clipper* clipper = nullptr;
    if (CheckResult(mDD->CreateClipper(0, &clipper, nullptr), ("CreateClipper " + mode).c_str()))
        return RESULT_FAIL;
    if (!Failed(clipper->SetHWnd(0, mHWnd)))
        mPrimarySurface->SetClipper(clipper);
    // SetClipper makes the primary hold its own reference, so only the local one is dropped. If
    // SetHWnd failed, this frees the clipper and the primary goes without one.
    clipper->Release();
    return RESULT_OK;
}

// In 3-D, a picture narrower than the desktop keeps the desktop's mode and is fitted into it;
// otherwise the display switches to the requested size. The order is fixed: exclusive level,
// display mode, then the flip chain, which needs both.
int DDInterface::InitFullScreen()
{
    const DisplaySettings settings = DisplaySeam::GetDisplaySettings(mApp);
    DebugLine("Desktop is           %4lu x %4lu [%2d:%2d]\n", mDesktopWidth, mDesktopHeight, mDesktopAspect);
    if (mIs3D && mAspect.IsNarrowerThan(mDesktopAspect)) {
        mIsWidescreen = true;
        mDisplayWidth = mDesktopWidth;
        mDisplayHeight = mDesktopHeight;
        mDisplayAspect = mDesktopAspect;
        if (settings.mWidenToAspect) {
            mAspect = mDesktopAspect;
            // Keeps the height and widens the logical screen: 800 x 600 on a 16:9 desktop becomes
            // 16 * 600 / 9 = 1066 wide, later stretched over the whole desktop.
            mWidth = mDesktopAspect.mNumerator * mHeight / mDesktopAspect.mDenominator;
            mPresentationRect = Rect(0, 0, mDesktopWidth, mDesktopHeight);
        } else {
            // Scales the picture to the desktop's height and centres it. On 1920 x 1080, 800 x 600
            // becomes 800 * 1080 / 600 = 1440 wide and starts at (1920 - 1440) / 2 = 240.
            int width = mWidth * mDesktopHeight / mHeight;
            mPresentationRect = Rect((mDesktopWidth - width) / 2, 0, width, mDesktopHeight);
        }
        DisplaySeam::Of(mApp).SetPresentationRect(mPresentationRect);
    }
    DebugLine("Display is           %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);

    if (CheckResult(mDD->SetCooperativeLevel(mHWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT),
            "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    if (CheckResult(mDD->SetDisplayMode(static_cast<uint32_t>(mDisplayWidth), static_cast<uint32_t>(mDisplayHeight),
                        static_cast<uint32_t>(mFullscreenBits), 0, 0),
            "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;

    SurfaceDesc2 desc;
    desc.dwSize = 124;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    if (CheckResult(CreateSurface(&desc, &mPrimarySurface), "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    SurfaceCaps backCaps{DDSCAPS_BACKBUFFER};
    // The back buffer belongs to the primary's flip chain, but this call adds a reference of its
    // own, which Cleanup gives back through mSecondarySurface.
    if (CheckResult(mPrimarySurface->GetAttachedSurface(&backCaps, &mSecondarySurface), "GetAttachedSurface"))
        return RESULT_SURFACE_FAIL;

    // Redraw writes only inside mPresentationRect, so nothing later paints the bars beside it.
    // Both buffers are cleared because flipping shows them in turn.
    if (mIsWidescreen) {
        ClearSurface(mPrimarySurface);
        ClearSurface(mSecondarySurface);
    }

    if (int drawResult = CreateDrawSurfaceAndClipper("FullScreen"); drawResult != RESULT_OK)
        return drawResult;

    // Without page flipping, frames are copied to the primary, so the surface that GDI draws on is
    // brought to the front once here.
    if (!settings.mUsePageFlip)
        mDD->FlipToGDISurface();
    return RESULT_OK;
}

} // namespace Engine
