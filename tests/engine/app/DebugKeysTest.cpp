// The debug keys, the overlays they switch, screenshots and the image dump.
#include "AppBaseFixture.h"
#include "engine/app/DebugOverlays.h"
#include "engine/app/ImageFileSeam.h"
#include "engine/graphics/D3DTextures.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TestFont.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

// Windows virtual key codes, in which F1 is 0x70.
constexpr int kF3 = 0x72;
constexpr int kF10 = 0x79;
constexpr int kF11 = 0x7A;

// Image files written through the image library, as (path, pixels).
struct WrittenImage {
    std::string mPath;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};
// Shared by the whole test program, because RecordWrite is a plain function and has no object to
// store into; SetUp empties it.
std::vector<WrittenImage> gWritten;

// Keeps the picture in memory and puts nothing on disk. The pixels are copied, as the pointer is
// the caller's and need not outlive the call.
bool RecordWrite(const std::string& path, int width, int height, const uint32_t* pixels)
{
    gWritten.push_back({path, width, height, std::vector<uint32_t>(pixels, pixels + width * height)});
    return true;
}

class DebugKeysTest : public AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        // The process number keeps test programs running side by side apart, and the remove_all
        // clears what an earlier run with the same number may have left.
        mFolder = std::filesystem::temp_directory_path() / ("brakken-debugkeys-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        gWritten.clear();
        Engine::ImageFiles().mWritePNG = &RecordWrite;
        Engine::ImageFiles().mWriteJPEG = &RecordWrite;
    }
    void TearDown() override
    {
        AppBaseTest::TearDown();
        // A fresh ImageFileFunctions takes RecordWrite out again, so later tests do not write into
        // gWritten.
        Engine::ImageFiles() = Engine::ImageFileFunctions();
        std::filesystem::remove_all(mFolder);
    }
    // Makes an 800 x 600 app that counts as loaded and running. The size is set before Init, and
    // the app data folder points to mFolder, with its trailing separator, so that screenshots and
    // dumps land there.
    TestApp& MakeScreen()
    {
        TestApp& app = MakeApp();
        app.mWidth = 800;
        app.mHeight = 600;
        app.Init();
        app.mInMainLoop = true;
        app.mLoadingFinished = true;
        Engine::SetAppDataFolder(mFolder.string() + "/");
        return app;
    }
    // Presses `key` with the modifiers held in the widget manager's key table.
    bool Press(TestApp& app, int key, bool shift = false, bool ctrl = false)
    {
        // Slots 16 and 17 are Shift and Ctrl. DebugKeyDown takes only the key, so the modifiers
        // have to be in the table before the call; they are released afterwards, or the next key
        // would still see them.
        app.mWidgetManager->mKeyDown[16] = shift;
        app.mWidgetManager->mKeyDown[17] = ctrl;
        const bool consumed = app.DebugKeyDown(key);
        app.mWidgetManager->mKeyDown[16] = false;
        app.mWidgetManager->mKeyDown[17] = false;
        return consumed;
    }
    // The test font keeps its draws in order, so back() is the newest text and an unchanged size
    // means that nothing was redrawn.
    static std::vector<std::wstring> OverlayTexts(TestApp& app)
    {
        std::vector<std::wstring> texts;
        for (const auto& call : static_cast<Engine::TestFont*>(app.mOverlays->mFont.get())->mDrawCalls)
            texts.push_back(call.mText);
        return texts;
    }

    std::filesystem::path mFolder;
};

TEST_F(DebugKeysTest, KeysSwitchTheOverlayAndTheLoop)
{
    TestApp& app = MakeScreen();
    // Shift+F3 twice: the frame rate, then the mouse position; F3 alone hides it.
    EXPECT_FALSE(Press(app, kF3, true));
    // Shift+F3 acts although DebugKeyDown returned false for it, while F10 below returns true; the
    // result alone does not tell whether a key did something.
    EXPECT_TRUE(app.mShowOverlay);
    EXPECT_EQ(app.mOverlayMode, 0);
    Press(app, kF3, true);
    EXPECT_TRUE(app.mShowOverlay);
    EXPECT_EQ(app.mOverlayMode, 1);
    Press(app, kF3);
    EXPECT_FALSE(app.mShowOverlay);

    // Ctrl+F10 goes back to full speed only from exactly a quarter.
    struct Case {
        double before, after;
    };
    for (const Case& c : {Case{1.0, 0.25}, Case{0.25, 1.0}, Case{0.5, 0.25}, Case{0.2500001, 0.25}}) {
        app.mSpeed = c.before;
        EXPECT_TRUE(Press(app, kF10, false, true));
        EXPECT_EQ(app.mSpeed, c.after) << c.before;
    }
    EXPECT_TRUE(Press(app, kF10));
    EXPECT_EQ(app.mFrameStepMode, 1);
    Press(app, kF10, true);
    EXPECT_EQ(app.mFrameStepMode, 0);
    EXPECT_FALSE(Press(app, 'Q'));
}

TEST_F(DebugKeysTest, FrameRateStartsAtZeroThenCountsFramesPerSecond)
{
    TestApp& app = MakeScreen();
    Press(app, kF3, true); // frame rate
    app.DrawFPSOverlay();
    EXPECT_EQ(OverlayTexts(app), std::vector<std::wstring>{L"FPS: 0"});
    // 49 steps of 20 ms make 980 ms, short of the second after which the text is redrawn. The 50th
    // step completes 1,000 ms with 50 frames, hence 50.
    for (int frame = 0; frame < 49; ++frame) {
        mClock.AdvanceMilliseconds(20);
        app.DrawFPSOverlay();
    }
    EXPECT_EQ(OverlayTexts(app).size(), 1u); // not yet a second
    mClock.AdvanceMilliseconds(20);
    app.DrawFPSOverlay();
    EXPECT_EQ(OverlayTexts(app).back(), L"FPS: 50");
}

TEST_F(DebugKeysTest, OverlaysSitInTheBottomRightCorner)
{
    TestApp& app = MakeScreen();
    app.mShowOverlay = true;
    app.mPlaying = true;
    app.mDemoTotalUpdates = 372'300; // an hour, two minutes and three seconds at 10 ms
    app.DrawMouseOverlay(12, 34);
    app.DrawDemoTimeOverlay();
    Engine::DDImage* screen = app.mDDInterface->GetScreenImage();
    // The fill comes after the overlay images are drawn and before DrawOverlays puts them on the
    // screen, so blue is left wherever no overlay lies.
    Engine::Graphics g(screen);
    g.SetColor(Engine::Color(0, 0, 255));
    g.FillRect(0, 0, 800, 600);
    app.DrawOverlays();
    app.mPlaying = false;
    const uint32_t* bits = screen->GetBits();
    auto at = [bits](int x, int y) { return bits[y * 800 + x] & 0xFFFFFF; };
    // The mouse image (50 x 14 with the test font) at (740, 576), the demo time above it; the
    // screen's opaque fill writes each 8-bit channel scaled by 255 / 256, so blue is 0xFE.
    EXPECT_EQ(at(740, 576), 0u);
    // 740 + 50 = 790 and 576 + 14 = 590, which leaves 10 pixels free to the right and below. The
    // demo time takes rows 557 to 570, and the five rows 571 to 575 between the two stay blue.
    EXPECT_EQ(at(789, 589), 0u);
    EXPECT_EQ(at(739, 576), 0x0000FEu);
    EXPECT_EQ(at(740, 575), 0x0000FEu);
    EXPECT_EQ(at(790, 589), 0x0000FEu);
    EXPECT_EQ(at(740, 557), 0u);
    EXPECT_EQ(at(740, 570), 0u);
    EXPECT_EQ(at(740, 556), 0x0000FEu);
    EXPECT_EQ(at(740, 571), 0x0000FEu);
    EXPECT_EQ(OverlayTexts(app), std::vector<std::wstring>{L"12,34"});
    const auto* demoFont = static_cast<Engine::TestFont*>(app.mOverlays->mDemoFont.get());
    ASSERT_EQ(demoFont->mDrawCalls.size(), 1u);
    EXPECT_EQ(demoFont->mDrawCalls[0].mText, L"01:02:03");
    EXPECT_EQ(demoFont->mDrawCalls[0].mX, 2);
    EXPECT_EQ(demoFont->mDrawCalls[0].mY, Engine::TestFont::Ascent);
}

// The number is one above the highest of the files named image, a number and .png: 7 gives 8. The
// gap at 2 is not filled, and shot3.png and image9.jpg do not count.
TEST_F(DebugKeysTest, ScreenshotTakesTheNextNumber)
{
    TestApp& app = MakeScreen();
    std::filesystem::create_directories(mFolder / "_screenshots");
    for (const char* name : {"image1.png", "image7.png", "shot3.png", "image9.jpg"})
        std::ofstream(mFolder / "_screenshots" / name) << "x";
    Engine::Graphics g(app.mDDInterface->GetScreenImage());
    // Scaled by 255 / 256 and cut, 10, 200 and 30 become 9, 199 and 29, which is 0x09C71D; the 250
    // below becomes 249, 0xF9.
    g.SetColor(Engine::Color(10, 200, 30));
    g.FillRect(0, 0, 800, 600);
    g.SetColor(Engine::Color(250, 0, 0));
    g.FillRect(5, 7, 3, 3);
    EXPECT_TRUE(Press(app, kF11));
    ASSERT_EQ(gWritten.size(), 1u);
    EXPECT_EQ(gWritten[0].mPath, mFolder.string() + "/_screenshots/image8.png");
    ASSERT_EQ(gWritten[0].mWidth, 800);
    ASSERT_EQ(gWritten[0].mHeight, 600);
    // The fills as the screen writes them: each 8-bit channel scaled by 255 / 256.
    EXPECT_EQ(gWritten[0].mPixels[0] & 0xFFFFFF, 0x09C71Du);
    EXPECT_EQ(gWritten[0].mPixels[7 * 800 + 5] & 0xFFFFFF, 0xF90000u);
}

TEST_F(DebugKeysTest, DumpCountsEveryFormOfAnImage)
{
    TestApp& app = MakeScreen();
    {
        // Palettised, with native alpha and no 32-bit bits; the arrays are lent to the image.
        std::vector<uint8_t> indices(100 * 100);
        // 100 * 100 indices and 256 * 4 bytes of table make the 11,024 expected below; the native
        // alpha adds 1,024 for 12,048 in all. The arrays are declared before the image, so they
        // outlive it.
        std::vector<uint32_t> table(256);
        std::vector<uint32_t> native(256);
        // The key is pressed inside this block because the dump lists the image only while it is
        // alive.
        Engine::MemoryImage image(&app);
        image.mWidth = 100;
        image.mHeight = 100;
        image.mFilePath = "images\\fairy.png";
        image.mColorIndices = indices.data();
        image.mColorTable = table.data();
        image.mNativeAlphaData = native.data();
        EXPECT_TRUE(Press(app, kF11, true));
    }
    std::ifstream in(mFolder / "_dump" / "imagelist.html");
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    EXPECT_NE(html.find("100 x 100<BR>12,048 bytes</TD>"), std::string::npos) << html;
    EXPECT_NE(html.find("<TD>Palletized<BR>11,024</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TD>NativeAlpha<BR>1,024</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TD>images\\fairy.png</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TD>Totals</TD>"), std::string::npos);
    EXPECT_NE(html.find("</TABLE></CENTER></BODY></HTML>\n"), std::string::npos);
    // The image and its thumbnail go beside the list.
    std::vector<std::string> paths;
    for (const WrittenImage& written : gWritten)
        paths.push_back(written.mPath);
    EXPECT_NE(std::find(paths.begin(), paths.end(), mFolder.string() + "/_dump\\thumb0000.jpg"), paths.end());
}

TEST_F(DebugKeysTest, TextureFiguresCountEachFormat)
{
    TestApp& app = MakeScreen();
    Engine::ImageTextures big;
    big.mFormat = Engine::kTextureA8R8G8B8;
    // 256 * 256 * 4 is 262,144 bytes or 256 KB, and 64 * 64 * 2 is 8,192 or 8 KB: together the 264
    // KB of the message.
    big.mTextureBytes = 256 * 256 * 4;
    Engine::ImageTextures small;
    small.mFormat = Engine::kTextureR5G6B5;
    small.mTextureBytes = 64 * 64 * 2;
    Engine::MemoryImage first(&app);
    Engine::MemoryImage second(&app);
    first.mWidth = first.mHeight = 256;
    second.mWidth = second.mHeight = 64;
    first.mD3DData = &big;
    second.mD3DData = &small;

    constexpr int kF8 = 0x77;
    // Emptied first, so that the last box is the one this key opens and not one left from earlier.
    platform::GetHeadlessMessageBoxSink().Clear();
    EXPECT_TRUE(Press(app, kF8));
    ASSERT_FALSE(Boxes().empty());
    const std::wstring text = Boxes().back().text;
    EXPECT_NE(text.find(L"Texture Memory: 264 KB\r\n"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"A8R8G8B8: 1 - 256 KB\r\nA4R4G4B4: 0 - 0 KB\r\nR5G6B5: 1 - 8 KB\r\nPalette8: 0 - 0 KB"),
        std::wstring::npos);

    EXPECT_TRUE(Press(app, kF11, true));
    std::ifstream in(mFolder / "_dump" / "imagelist.html");
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<TD>Texture<BR>A8R8G8B8<BR>262,144</TD>"), std::string::npos) << html;
    EXPECT_NE(html.find("<TD>Texture<BR>R5G6B5<BR>8,192</TD>"), std::string::npos);
    // The textures are the test's: the images must not hand them to the display.
    first.mD3DData = nullptr;
    second.mD3DData = nullptr;
}

} // namespace
} // namespace apptest
