#include "DDTestDisplay.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/toolbox/DirectXErrors.h"
#include "platform/DebugOutput.h"

using namespace platform::dd;
using Engine::DDInterface;
using Engine::Rect;

namespace {

// Takes the error part of the expected texts from the toolbox's own lookup, so a row pins the
// prefix and the code reported, not the wording of that code.
std::string ErrorName(Result r) { return Engine::GetDirectXErrorText(static_cast<uint32_t>(r)); }

TEST(DDInterfaceInit, ResultsAndErrorTexts)
{
    struct Row {
        const char* name;
        Layout desktop;
        bool windowed;
        bool exCreator;
        const char* faultOp;
        // Which call of faultOp fails, counted from 1. Init in a window creates the primary, the
        // draw surface and the old cursor area in that order, so "CreateSurface" with 2 hits the
        // draw surface and with 3 the cursor area.
        int faultCall;
        Result fault;
        int result;
        std::string error; // expected error text; empty: none
    } rows[] = {
        {"32-bit desktop", Layout::XRGB8888, true, true, nullptr, 0, DD_OK, 0, ""},
        {"without the Ex creator", Layout::XRGB8888, true, false, nullptr, 0, DD_OK, 0, ""},
        {"24-bit desktop", Layout::RGB888, true, true, nullptr, 0, DD_OK, 6,
            "CreateSurface Windowed Primary: " + ErrorName(DDERR_INVALIDPIXELFORMAT)},
        {"8-bit desktop", Layout::P8, true, true, nullptr, 0, DD_OK, 6,
            "CreateSurface Windowed Primary: " + ErrorName(DDERR_INVALIDPIXELFORMAT)},
        {"clipper", Layout::XRGB8888, true, true, "CreateClipper", 1, DDERR_OUTOFMEMORY, 1,
            "CreateClipper Windowed: " + ErrorName(DDERR_OUTOFMEMORY)},
        {"Ex creator", Layout::XRGB8888, true, true, "DirectDrawCreateEx", 1, DDERR_GENERIC, 2,
            "DirectDrawCreateEx: " + ErrorName(DDERR_GENERIC)},
        {"first interface", Layout::XRGB8888, true, true, "QueryInterface", 1, DDERR_NOINTERFACE, 2,
            "QueryrInterface IID_IDirectDraw: " + ErrorName(DDERR_NOINTERFACE)},
        {"plain creator", Layout::XRGB8888, true, false, "DirectDrawCreate", 1, DDERR_GENERIC, 2,
            "DirectDrawCreate: " + ErrorName(DDERR_GENERIC)},
        {"draw surface", Layout::XRGB8888, true, true, "CreateSurface", 2, DDERR_OUTOFMEMORY, 3,
            "CreateSurface Windowed DrawSurface: " + ErrorName(DDERR_OUTOFMEMORY)},
        {"old cursor area", Layout::XRGB8888, true, true, "CreateSurface", 3, DDERR_OUTOFMEMORY, 3,
            "CreateSurface OldCursorArea: " + ErrorName(DDERR_OUTOFMEMORY)},
        {"exclusive mode", Layout::XRGB8888, false, true, "SetCooperativeLevel", 1, DDERR_NOEXCLUSIVEMODE, 4,
            "SetCooperativeLevel FullScreen: " + ErrorName(DDERR_NOEXCLUSIVEMODE)},
        {"display mode", Layout::XRGB8888, false, true, "SetDisplayMode", 1, DDERR_UNSUPPORTEDMODE, 5,
            "SetDisplayMode FullScreen: " + ErrorName(DDERR_UNSUPPORTEDMODE)},
        {"full-screen primary", Layout::XRGB8888, false, true, "CreateSurface", 1, DDERR_OUTOFVIDEOMEMORY, 3,
            "CreateSurface FullScreen Primary: " + ErrorName(DDERR_OUTOFVIDEOMEMORY)},
        {"back buffer", Layout::XRGB8888, false, true, "GetAttachedSurface", 1, DDERR_NOTFOUND, 3,
            "GetAttachedSurface: " + ErrorName(DDERR_NOTFOUND)},
        {"full-screen clipper", Layout::XRGB8888, false, true, "CreateClipper", 1, DDERR_OUTOFMEMORY, 1,
            "CreateClipper FullScreen: " + ErrorName(DDERR_OUTOFMEMORY)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DisplayConfig config;
        config.desktopLayout = row.desktop;
        config.exCreatorPresent = row.exCreator;
        DDTest::Display display(config);
        // The fault goes in between the constructor, which resets the layer, and Init, whose calls
        // it is meant to hit. Rows with a null faultOp run without one.
        if (row.faultOp)
            InjectFault(row.faultOp, row.faultCall, row.fault);
        int result = display->Init(nullptr, row.windowed);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(display->mErrorString, row.error);
        // Only result 0 may leave the display marked as initialised; Redraw refuses to draw
        // without that mark.
        EXPECT_EQ(display->mInitialized, row.result == 0);
        if (row.result == 0) {
            EXPECT_NE(display->GetScreenImage(), nullptr);
        }
    }
}

TEST(DDInterfaceInit, ResultNames)
{
    const char* names[]
        = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL",
            "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH", "RESULT_UNKNOWN", "RESULT_UNKNOWN"};
    // The index into names is the result code itself, so the order of the array matters. Codes 7
    // and 8 run past the named ones; 7 is what Init returns when the 3-D start fails, and it reads
    // as unknown here.
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(DDInterface::ResultToString(code), names[code]) << code;
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

TEST(DDInterfaceInit, ThreeDFailureKeepsTheDisplayAndReportsIt)
{
    DDTest::Display display;
    // Init looks at this flag to decide whether to start 3-D, so it has to be set first.
    display->mIs3D = true;
    InjectFault("CreateDevice", 1, DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(display->Init(nullptr, true), 7);
    EXPECT_EQ(display->mErrorString, "3D init error: CreateDevice IID_IDirect3DHALDevice: DDERR_OUTOFVIDEOMEMORY");
    // The 2-D surfaces were made before the device failed and are kept, yet the display does not
    // count as initialised and so Redraw returns false.
    EXPECT_NE(display->mPrimarySurface, nullptr);
    EXPECT_FALSE(display->mInitialized);
    EXPECT_FALSE(display->Redraw());
}

// A 3-D start's target is made for it and black already: the device fills nothing before the
// first frame, and the target reads black on every screen set-up.
TEST(DDInterfaceInit, ThreeDStartLeavesItsNewTargetBlackWithoutFillingIt)
{
    for (const DDTest::Setup& setup : DDTest::kSetups) {
        SCOPED_TRACE(setup.mName);
        DDTest::Display display(DDTest::ConfigFor(setup));
        display->mIs3D = true;
        ASSERT_EQ(display->Init(nullptr, setup.mWindowed), 0);
        ASSERT_NE(display->mD3DInterface->mD3DDevice, nullptr);
        EXPECT_EQ(display->mD3DInterface->mD3DDevice->RasterisedCommands(), 0u);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(display->mDrawSurface->ReadPixels(pixels));
        // ReadPixels gives opaque black as 0xFF000000 for the 16-bit and the 32-bit layouts alike,
        // so one expected value serves all the set-ups.
        EXPECT_EQ(pixels, std::vector<uint32_t>(pixels.size(), 0xFF000000u));
    }
}

TEST(DDInterfaceInit, FullScreenAspect)
{
    struct Row {
        bool threeD;
        bool widen;
        // Where the picture lands on the 1280x800 screen. Keeping 4:3 at full height gives 800 * 4
        // / 3 = 1066 columns, and (1280 - 1066) / 2 = 107 is left free on the left.
        Rect presentation;
        // Widening keeps the 600 rows and takes the desktop's shape: 600 * 1280 / 800 = 960
        // columns, which then fill the screen without bars.
        int drawWidth;
        // 3-D keeps the desktop's own size as the mode and scales the picture to it, whereas 2-D
        // switches the monitor to the size asked for.
        int modeWidth, modeHeight;
    } rows[] = {
        {false, false, Rect(0, 0, 800, 600), 800, 800, 600}, // 2-D: the mode is the draw size
        {false, true, Rect(0, 0, 800, 600), 800, 800, 600},
        {true, false, Rect(107, 0, 1066, 800), 800, 1280, 800},
        {true, true, Rect(0, 0, 1280, 800), 960, 1280, 800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.threeD << row.widen);
        DisplayConfig config;
        config.desktopWidth = 1280;
        config.desktopHeight = 800;
        DDTest::Display display(config);
        display.Settings().mWidth = 800;
        display.Settings().mHeight = 600;
        display.Settings().mWidenToAspect = row.widen;
        display->mIs3D = row.threeD;
        // The log has to be on before Init, because the mode is set inside it.
        EnableCallLog(true);
        int result = display->Init(nullptr, false);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(display->mPresentationRect, row.presentation);
        EXPECT_EQ(display.Settings().mPresentationRect, row.presentation);
        EXPECT_EQ(display->mWidth, row.drawWidth);
        EXPECT_EQ(display->mIsWidescreen, row.threeD);
        std::string mode
            = "SetDisplayMode " + std::to_string(row.modeWidth) + "x" + std::to_string(row.modeHeight) + "x16";
        std::vector<std::string> log = TakeCallLog();
        EXPECT_NE(std::find(log.begin(), log.end(), mode), log.end()) << mode;
        EnableCallLog(false);
    }
}

TEST(DDInterfaceInit, WindowedAspectCorrectionMovesTheWindow)
{
    DDTest::Display display;
    display.Settings().mWidth = 800;
    display.Settings().mHeight = 400; // 2:1, wider than 4:3: no correction
    display.Settings().mForceAspect = true;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    EXPECT_FALSE(display->mIsWidescreen);

    display.Settings().mWidth = 600;
    display.Settings().mHeight = 600; // 1:1, narrower than 4:3
    Engine::DisplaySeam::GetStandInWindow().mClientX = 300;
    Engine::DisplaySeam::GetStandInWindow().mClientY = 50;
    // The same display is started a second time, so this also checks that Init takes up changed
    // settings and the new window position.
    ASSERT_EQ(display->Init(nullptr, true), 0);
    EXPECT_TRUE(display->mIsWidescreen);
    // At 600 rows a 4:3 window needs 600 * 4 / 3 = 800 columns. The 600 wide picture sits (800 -
    // 600) / 2 = 100 in from the left, and the window moves left by the same 100, from 300 to 200,
    // so the picture stays where it was on the desktop.
    EXPECT_EQ(display->mDisplayWidth, 800);
    EXPECT_EQ(display->mPresentationRect, Rect(100, 0, 600, 600));
    EXPECT_EQ(Engine::DisplaySeam::GetStandInWindow().mClientX, 200);
    EXPECT_EQ(Engine::DisplaySeam::GetStandInWindow().mClientWidth, 800);
}

// The context is the string handed to SetDebugSink, so that string must live until the sink is
// taken away. Text is appended as it comes; the line ends are the writer's own.
void CollectDebug(std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }

TEST(DDInterfaceInit, DebugLines)
{
    DDTest::Display display;
    display.Settings().mWidth = 800;
    display.Settings().mHeight = 600;
    std::string lines;
    platform::SetDebugSink(CollectDebug, &lines);
    ASSERT_EQ(display->Init(nullptr, true), 0);
    // The sink is removed before `lines` goes out of scope, which happens before the display is
    // destroyed.
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(lines,
        "Application requests  800 x  600 [ 4: 3]\n"
        "Hack aspect is                   [ 4: 3]\n"
        "Window is             800 x  600 [ 4: 3]\n"
        "Draw buffer is        800 x  600 [ 4: 3]\n");
}

TEST(NativeDisplayFormat, ChannelsAndTables)
{
    struct Row {
        Layout layout;
        bool windowed;
        int shifts[3], bits[3];
        // A table has one entry for each possible sum of two channel values, 0 to twice the
        // maximum: 5 bits give 2 * 31 + 1 = 63 entries, 6 bits 127 and 8 bits 511.
        size_t addSizes[3];
        // Intensities are scaled to the channel's range, not cut to its top bits: in 5-6-5, 128 *
        // 31 / 255 is 15, and 15 << 11 is 0x7800, where cutting would give 0x8000.
        int red128, red255;
        bool rgbOrder;
    } rows[] = {
        {Layout::RGB565, false, {11, 5, 0}, {5, 6, 5}, {63, 127, 63}, 0x7800, 0xF800, true},
        {Layout::XRGB1555, false, {10, 5, 0}, {5, 5, 5}, {63, 63, 63}, 0x3C00, 0x7C00, true},
        {Layout::XRGB8888, true, {16, 8, 0}, {8, 8, 8}, {511, 511, 511}, 0x800000, 0xFF0000, true},
        {Layout::XBGR8888, true, {0, 8, 16}, {8, 8, 8}, {511, 511, 511}, 0x80, 0xFF, false},
    };
    for (const Row& row : rows) {
        DisplayConfig config;
        // A window takes over the desktop's layout. A full-screen row leaves the desktop at 32
        // bits and gets its layout from the 16-bit mode instead.
        config.desktopLayout = row.windowed ? row.layout : Layout::XRGB8888;
        config.sixteenBitLayout = row.layout;
        DDTest::Display display(config);
        ASSERT_EQ(display->Init(nullptr, row.windowed), 0);
        int shifts[3] = {display->mRedShift, display->mGreenShift, display->mBlueShift};
        int bits[3] = {display->mRedBits, display->mGreenBits, display->mBlueBits};
        size_t sizes[3] = {display->mRedAddTable.size(), display->mGreenAddTable.size(), display->mBlueAddTable.size()};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(shifts[c], row.shifts[c]);
            EXPECT_EQ(bits[c], row.bits[c]);
            EXPECT_EQ(sizes[c], row.addSizes[c]);
        }
        int max = (1 << row.bits[0]) - 1;
        // The table adds with saturation: with 5 bits entry 30 is 30, entry 31 is 31, and entry
        // 62, the largest sum, is still 31.
        EXPECT_EQ(display->mRedAddTable[max - 1], max - 1);
        EXPECT_EQ(display->mRedAddTable[max], max);
        EXPECT_EQ(display->mRedAddTable[2 * max], max);
        EXPECT_EQ(display->mRedIntensity[0], 0);
        EXPECT_EQ(display->mRedIntensity[128], row.red128);
        EXPECT_EQ(display->mRedIntensity[255], row.red255);
        EXPECT_EQ(Engine::gIsRGBOrder, row.rgbOrder);
    }
}

TEST(NativeDisplayFormat, RefreshRate)
{
    struct Row {
        uint32_t monitor;
        // The frame time is 1000 / hertz rounded down, as 1000 / 60 = 16 and 1000 / 75 = 13. Rates
        // of 0 and 50 become 60 and 120 becomes 100; a replaced rate also marks the vertical sync
        // as broken.
        unsigned hertz, milliseconds;
        bool unusable;
    } rows[] = {{0, 60, 16, true}, {50, 60, 16, true}, {120, 100, 10, true}, {75, 75, 13, false}};
    for (const Row& row : rows) {
        DisplayConfig config;
        config.refreshRate = row.monitor;
        DDTest::Display display(config);
        ASSERT_EQ(display->Init(nullptr, true), 0);
        EXPECT_EQ(display->mRefreshRate, row.hertz);
        EXPECT_EQ(display->mMillisecondsPerFrame.load(), row.milliseconds);
        EXPECT_EQ(display.Settings().mVSyncBroken, row.unusable);
    }
}

} // namespace
