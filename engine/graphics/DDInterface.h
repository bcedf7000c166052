#pragma once

#include "engine/graphics/DrawRecord.h"
#include "engine/graphics/NativeDisplay.h"
#include "engine/toolbox/AspectRatio.h"
#include "engine/toolbox/CriticalSection.h"
#include "engine/types/Rect.h"
#include "platform/DirectDraw.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class DDInterfaceSeam;
class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;

// True when the primary surface's masks run blue < green < red; the surface blitters read it.
extern bool gIsRGBOrder;

// Result codes of DDInterface::Init.
enum DisplayResult {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7
};

// The display back end: the DirectDraw objects, the primary surface, the draw surface that
// holds the whole frame (wrapped as the screen image), the software cursor's surfaces, the
// lookup tables of the surface blitters and the 3-D renderer. The main thread initialises it
// and presents frames; the cursor thread moves the software cursor through SetCursorPos. The
// lock serialises both.
class DDInterface : public NativeDisplay {
public:
    DDInterfaceSeam* mApp;
    D3DInterface* mD3DInterface;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    CriticalSection mCritSect;
    std::atomic<bool> mRedrawing{false}; // read by the cursor thread before it takes the lock

    platform::dd::DirectDraw* mDD = nullptr;
    platform::dd::DirectDraw* mDD7 = nullptr;
    platform::dd::Surface* mPrimarySurface = nullptr;
    platform::dd::Surface* mSecondarySurface = nullptr;
    platform::dd::Surface* mDrawSurface = nullptr;
    platform::dd::WindowHandle mHWnd = nullptr;

    int mWidth = 0; // the draw surface (the logical screen)
    int mHeight = 0;
    AspectRatio mAspect;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    AspectRatio mDesktopAspect;
    bool mIsWidescreen = false; // the display is wider than the draw surface: aspect corrected
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    AspectRatio mDisplayAspect;
    Rect mPresentationRect; // where the draw surface lands on the display
    int mFullscreenBits = 0;
    unsigned mRefreshRate = 60;
    std::atomic<unsigned> mMillisecondsPerFrame{16}; // also read by the cursor thread
    int mMissedBeamCount = 0;

    std::vector<int> mRedAddTable; // saturating add tables; empty until initialised
    std::vector<int> mGreenAddTable;
    std::vector<int> mBlueAddTable;
    int mRedIntensity[256] = {};
    int mGreenIntensity[256] = {};
    int mBlueIntensity[256] = {};

    bool mInitialized = false;
    bool mIsWindowed = true;
    DDImage* mScreenImage = nullptr;
    DrawRecord mDrawRecord; // where the screen image was drawn on the 2-D path
    bool mRecordDraws = true; // off: every frame is copied on whole, as the record's yardstick
    std::set<DDImage*> mDDImageSet; // every live surface image of this display; not owned
    bool mDrawInVideoMemory = false;

    int mCursorWidth = 64;
    int mCursorHeight = 64;
    std::atomic<int> mNextCursorX{0}; // requested position (written by the cursor thread)
    std::atomic<int> mNextCursorY{0};
    std::atomic<int> mCursorX{0}; // position the cursor was last drawn at
    std::atomic<int> mCursorY{0};
    Image* mCursorImage = nullptr;
    bool mHasOldCursorArea = false; // the cursor is drawn on the visible surface
    platform::dd::Surface* mOldCursorArea = nullptr;
    platform::dd::Surface* mNewCursorArea = nullptr;
    DDImage* mOldCursorAreaImage = nullptr;
    DDImage* mNewCursorAreaImage = nullptr;

    std::string mErrorString; // text of the last failed DirectDraw call

    explicit DDInterface(DDInterfaceSeam* app);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    int Init(platform::dd::WindowHandle window, bool windowed);
    void Cleanup();
    bool Redraw(const Rect* rect = nullptr);
    platform::dd::Result CreateSurface(platform::dd::SurfaceDesc2* desc, platform::dd::Surface** surface);
    // The description of a width x height surface with the given capabilities.
    static platform::dd::SurfaceDesc2 SizedSurfaceDesc(int width, int height, uint32_t caps);
    void ClearSurface(platform::dd::Surface* surface);
    DDImage* GetScreenImage() { return mScreenImage; }
    void SetDrawSurfaceInVideoMemory(bool videoMemory);
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    void RemoveImageTexture(MemoryImage* image);
    bool CheckResult(platform::dd::Result result, const char* name);
    static std::string ResultToString(int code);
    bool RunHardwareTest(platform::dd::WindowHandle window);

    // The software cursor.
    bool SetCursorImage(Image* image);
    void SetCursorPos(int x, int y);
    void DrawCursorTo(platform::dd::Surface* target, bool onScreen);
    void MoveCursorTo(platform::dd::Surface* target, bool onScreen, int x, int y);
    void RestoreCursorArea(platform::dd::Surface* target, bool onScreen);

    // Rebuild the saturating add tables and the intensity tables from the pixel format.
    void CreateLookupTables();

private:
    int InitWindowed();
    int InitFullScreen();
    // The draw surface (the logical screen) and the clipper that ties the primary surface to
    // the window; mode names the caller in the failure messages.
    int CreateDrawSurfaceAndClipper(const std::string& mode);
    void DebugLine(const char* format, int width, int height, const AspectRatio& aspect);
    platform::dd::Result PresentWindowed(
        const platform::dd::DDRect& dest, const platform::dd::DDRect& src, const platform::dd::BltFx& fx);
    bool WaitForBeamSplit(const platform::dd::DDRect& dest, uint32_t& startLine);
    void ClientOrigin(bool onScreen, int& x, int& y);
    // Moves the cursor to the position last asked for and draws it into a frame about to be shown.
    void DrawCursorAtRequest(platform::dd::Surface* target);
    bool CopyToArea(platform::dd::Surface* area, const Rect& areaPart, platform::dd::Surface* target, Rect& targetRect);
};

} // namespace Engine
