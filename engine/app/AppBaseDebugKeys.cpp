// Developer aids: the debug keys, the frame-rate, mouse-position and demo-time overlays,
// screenshots, the video statistics and the dump of every image in memory.
#include "engine/app/AppBase.h"
#include "engine/app/DebugOverlays.h"
#include "engine/app/DeveloperEntries.h"
#include "engine/app/ImageFileSeam.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/D3DTextures.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/sound/DSoundManager.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/DirectoryTree.h"
#include "engine/toolbox/Formatting.h"
#include "engine/toolbox/Profiler.h"
#include "engine/types/Color.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectDraw.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace Engine {

namespace {

// The texture formats the statistics name, in their order, with the image's texture bytes when it
// has a 3-D texture of that format.
constexpr struct {
    // Compared with the mFormat of an image's mD3DData.
    int mFormat;
    const char* mName;
} kTextureFormats[] = {{kTextureA8R8G8B8, "A8R8G8B8"}, {kTextureA4R4G4B4, "A4R4G4B4"}, {kTextureR5G6B5, "R5G6B5"},
    {kTexturePalette8, "Palette8"}};

// Looks the format up in kTextureFormats. A format not listed there gives an empty string, so the
// dump's texture cell then shows the byte count without a name.
const char* TextureFormatName(int format)
{
    for (const auto& entry : kTextureFormats)
        if (entry.mFormat == format)
            return entry.mName;
    return "";
}

// An image with no mD3DData counts as 0 bytes, so callers can add the result without testing for a
// texture first.
int64_t TextureBytes(const MemoryImage* image)
{
    return image->mD3DData != nullptr ? static_cast<int64_t>(image->mD3DData->mTextureBytes) : 0;
}

// These are Windows virtual-key codes, where F1 is 0x70 and the others follow in order: F8 is 0x70
// + 7 = 0x77.
constexpr int kKeyF2 = 0x71;
constexpr int kKeyF3 = 0x72;
constexpr int kKeyF8 = 0x77;
constexpr int kKeyF10 = 0x79;
constexpr int kKeyF11 = 0x7A;
// Width in pixels of every overlay image. It is fixed when the image is created, so longer text
// does not widen it.
constexpr int kOverlayWidth = 50;

// Converts the grouped number to code page 1251, because the reports are built as narrow strings.
// The value is narrowed to int first.
std::string Thousands(int64_t value) { return platform::WideToCp1251(FormatThousands(static_cast<int>(value))); }

// The format must use exactly one int. The result is cut at 63 characters, so this suits short
// labels only.
std::string Format(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// Makes the overlay font and image when missing; the image is black with `text` in white.
void DrawOverlayText(
    AppBase& app, std::unique_ptr<Font>& font, std::unique_ptr<DDImage>& image, const std::string& text)
{
    // Font and image are made on the first call and kept by the caller, so later calls only
    // repaint them.
    if (!font)
        font.reset(app.CreateSysFont("Tahoma", 8, 0));
    if (!image) {
        image = std::make_unique<DDImage>(app.mDDInterface.get());
        image->Create(kOverlayWidth, font->GetHeight() + 4);
        image->SetAlphaFlags(false, false);
    }
    Graphics g(image.get());
    // The image is reused, so the black fill has to come before the text to wipe what the previous
    // call drew.
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, image->mWidth, image->mHeight);
    g.SetFont(font.get());
    g.SetColor(Color(255, 255, 255));
    g.DrawString(platform::Cp1251ToWide(text), 2, font->GetAscent());
    // Counts this repaint as a change to the image's pixels, which were altered in place.
    ++image->mBitsChangedCount;
}

} // namespace

// Returns true only for F8, F10 and F11. R, F2 and F3 return false even when they did something,
// just like keys that are not debug keys.
bool AppBase::DebugKeyDown(int key)
{
    // 16, 17 and 18 are the virtual-key codes of Shift, Ctrl and Alt. Without a widget manager all
    // three read as up, so the plain form of each key runs.
    const bool shift = mWidgetManager != nullptr && mWidgetManager->IsKeyDown(16);
    const bool ctrl = mWidgetManager != nullptr && mWidgetManager->IsKeyDown(17);
    const bool alt = mWidgetManager != nullptr && mWidgetManager->IsKeyDown(18);
    switch (key) {
    case 'R':
        // The reload is tried only while Alt is held, and the key state is cleared only when it
        // returns false.
        if (alt && !ReloadTunableConstants())
            ClearKeyState();
        return false;
    case kKeyF2:
        // The key alternates: one press starts profiling, the next ends it and shows the results.
        // The loop clock is restarted after the box as well, so it starts from the moment the box
        // returns.
        if (!Profiler::IsRunning()) {
            RestartLoopClock();
            Profiler::Begin();
        } else {
            Profiler::End();
            ShowMessageBox(Profiler::GetResults(), "Perf Results", 0);
            RestartLoopClock();
        }
        return false;
    case kKeyF3:
        // With Shift the overlay is always shown and its mode flips between 0 and 1. Without Shift
        // the mode stays and only the visibility flips.
        if (shift) {
            mShowOverlay = true;
            mOverlayMode = (mOverlayMode + 1) % 2;
        } else {
            mShowOverlay = !mShowOverlay;
        }
        // Overlay pixels stay on the frame until widgets paint over them, so a hidden overlay
        // would linger without this full repaint.
        if (mWidgetManager != nullptr)
            mWidgetManager->MarkAllDirty();
        // Starts a fresh measurement. With mFirstMeasurement set, the next DrawFPSOverlay paints
        // at once with the value 0 instead of waiting a second.
        if (mShowOverlay) {
            if (!mOverlays)
                mOverlays = std::make_unique<DebugOverlays>();
            mOverlays->mStopwatch.Start();
            mOverlays->mFrames = 0;
            mOverlays->mValue = 0;
            mOverlays->mFirstMeasurement = true;
        }
        return false;
    case kKeyF8:
        if (shift) {
            // The wanted state is worked out before the switch, and the message reports that same
            // value.
            const bool on = !UsesHardware3D();
            Set3DAcceleration(on, true);
            ShowMessageBox(on ? "3D-Mode: ON" : "3D-Mode: OFF", "Mode Switch", 0);
        } else {
            ShowVideoStats();
        }
        return true;
    case kKeyF10:
        // Ctrl is tested before Shift, so holding both changes the speed. Any speed other than
        // 0.25 becomes 0.25, and 0.25 becomes 1.0; the exact comparison works because 0.25 has an
        // exact binary form.
        if (ctrl) {
            mSpeed = (mSpeed == 0.25) ? 1.0 : 0.25;
        } else if (shift) {
            // Shift sets the step mode back to 0 and restarts the loop clock; the plain key sets
            // the mode to 1.
            mFrameStepMode = 0;
            RestartLoopClock();
        } else {
            mFrameStepMode = 1;
        }
        return true;
    case kKeyF11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    default:
        return false;
    }
}

// --- Overlays ---

void AppBase::DrawFPSOverlay()
{
    if (!mOverlays)
        mOverlays = std::make_unique<DebugOverlays>();
    DebugOverlays& overlays = *mOverlays;
    // Each call counts as one frame, including the calls that return early below, so this must run
    // once per drawn frame.
    ++overlays.mFrames;
    // With no image yet or a stopped stopwatch there is no valid interval to measure, so the call
    // is treated as the first one.
    if (!overlays.mImage || !overlays.mStopwatch.IsRunning())
        overlays.mFirstMeasurement = true;
    const double elapsed = overlays.mStopwatch.GetDuration();
    // The text is repainted at most about once a second; between repaints the old image stays in
    // use.
    if (elapsed < 1000.0 && !overlays.mFirstMeasurement)
        return;
    overlays.mStopwatch.Stop();
    // The first measurement shows 0 and so avoids dividing by an interval that may be close to
    // zero. In the other branch elapsed is at least 1000.
    if (overlays.mFirstMeasurement) {
        overlays.mValue = 0;
        overlays.mFirstMeasurement = false;
    } else {
        // Scaled to one second and rounded to nearest: 30 frames in 1004 ms give 29.88 + 0.5,
        // which is cut to 30.
        overlays.mValue = static_cast<int>(overlays.mFrames * 1000 / elapsed + 0.5);
    }
    overlays.mStopwatch.Start();
    overlays.mFrames = 0;
    DrawOverlayText(*this, overlays.mFont, overlays.mImage, Format("FPS: %d", overlays.mValue));
}

void AppBase::DrawMouseOverlay(int x, int y)
{
    if (!mOverlays)
        mOverlays = std::make_unique<DebugOverlays>();
    char text[40];
    std::snprintf(text, sizeof(text), "%d,%d", x, y);
    // Uses the same font and image as DrawFPSOverlay, so DrawOverlays shows whichever of the two
    // painted last.
    DrawOverlayText(*this, mOverlays->mFont, mOverlays->mImage, text);
}

void AppBase::DrawDemoTimeOverlay()
{
    if (!mOverlays)
        mOverlays = std::make_unique<DebugOverlays>();
    DebugOverlays& overlays = *mOverlays;
    const uint32_t now = platform::GetClock().Ticks();
    // One second of demo time in real milliseconds: at speed 0.25 it is 4000. A speed of zero or
    // below falls back to 1000 and avoids the division.
    const double period = mSpeed > 0.0 ? 1000.0 / mSpeed : 1000.0;
    // The unsigned subtraction stays right when the tick counter wraps: now 5 and last 0xFFFFFFFB
    // give 10. mDemoDrawn lets the first call through whatever the clock says.
    if (overlays.mDemoDrawn && now - overlays.mLastDemoDraw < period)
        return;
    overlays.mDemoDrawn = true;
    overlays.mLastDemoDraw = now;
    // Updates still to play times the milliseconds per update. With 6000 left at 10 ms each this
    // is 60000, shown as 00:01:00.
    const int64_t remaining = static_cast<int64_t>(mDemoTotalUpdates - mUpdateCount) * mFrameTimeMs;
    char text[40];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(remaining / 3600000),
        static_cast<int>(remaining / 60000 % 60), static_cast<int>(remaining / 1000 % 60));
    // The demo time has its own font and image, so it can stand beside the frame-rate or mouse
    // overlay.
    DrawOverlayText(*this, overlays.mDemoFont, overlays.mDemoImage, text);
}

void AppBase::DrawOverlays()
{
    // The demo time is placed relative to the main overlay image, so nothing is drawn until that
    // image exists.
    if (!mOverlays || !mOverlays->mImage || mWidgetManager == nullptr || mWidgetManager->mImage == nullptr)
        return;
    Graphics g(mWidgetManager->mImage);
    // The overlays lie on the frame till the widgets draw there again.
    const auto draw = [&](DDImage* overlay, int x, int y) {
        g.DrawImage(overlay, x, y);
        mWidgetManager->FrameDrawnOver(Rect(x, y, overlay->mWidth, overlay->mHeight));
    };
    DDImage* image = mOverlays->mImage.get();
    // Bottom right corner with a margin of 10 pixels: a 50 x 17 image in an 800 x 600 window goes
    // to (740, 573).
    draw(image, mWidth - image->mWidth - 10, mHeight - image->mHeight - 10);
    if (mPlaying && mOverlays->mDemoImage) {
        DDImage* demo = mOverlays->mDemoImage.get();
        // Sits above the main overlay: 10 pixels of bottom margin plus a gap of 5 between the two
        // images make the 15.
        draw(demo, mWidth - demo->mWidth - 10, mHeight - image->mHeight - demo->mHeight - 15);
    }
}

// --- Screenshots ---

void AppBase::TakeScreenshot()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return;
    const std::string folder = GetAppDataFolder() + "_screenshots";
    CreateDirectories(folder);
    const std::string prefix = folder + "/";
    // The highest number found decides the next name, so gaps are not refilled: image1 and image3
    // lead to image4, and an empty folder to image1.
    int newest = 0;
    std::vector<platform::DirectoryEntry> entries;
    if (platform::ListDirectory(platform::MapPath(folder), entries)) {
        for (const platform::DirectoryEntry& entry : entries) {
            int number = 0;
            // Room for the 7 characters that %7s may read plus the terminator. A name such as
            // image12.png.bak leaves ".png.ba" here and is rejected.
            char rest[8] = {};
            const std::string name = platform::Utf8ToCp1251(entry.name);
            // "image" + number + ".png" exactly; other names are not screenshots.
            if (std::sscanf(name.c_str(), "image%d%7s", &number, rest) == 2 && std::string(rest) == ".png"
                && number > newest)
                newest = number;
        }
    }
    const std::string path = prefix + "image" + std::to_string(newest + 1) + ".png";

    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    {
        // A temporary wrapper around the interface's draw surface, used to read the pixels. They
        // are copied out while it is still attached.
        DDImage frame(mDDInterface.get());
        frame.SetSurface(mDDInterface->mDrawSurface);
        if (const uint32_t* bits = frame.GetBits()) {
            width = frame.mWidth;
            height = frame.mHeight;
            pixels.assign(bits, bits + static_cast<size_t>(width) * height);
        }
        // Detaches the surface before the wrapper is destroyed, because it belongs to the
        // interface and is still needed for drawing.
        frame.SetSurface(nullptr);
    }
    // Stays empty when the surface gave no bits; then no file is written.
    if (pixels.empty())
        return;
    WritePNGFile(path, width, height, pixels.data());
    RestartLoopClock();
}

// --- Video statistics ---

void AppBase::ShowVideoStats()
{
    // Both stay 0 when there is no DirectDraw object, and the report then shows 0/0 KB.
    uint32_t total = 0;
    uint32_t free = 0;
    if (mDDInterface != nullptr && mDDInterface->mDD != nullptr) {
        platform::dd::SurfaceCaps2 caps{};
        caps.dwCaps = platform::dd::DDSCAPS_VIDEOMEMORY;
        mDDInterface->mDD->GetAvailableVidMem(&caps, &total, &free);
    }
    int64_t textureTotal = 0;
    int64_t formatCounts[std::size(kTextureFormats)] = {};
    int64_t formatBytes[std::size(kTextureFormats)] = {};
    for (const MemoryImage* image : mMemoryImages) {
        if (image->mD3DData == nullptr)
            continue;
        // Added before the format is looked up, so a texture in an unlisted format counts in the
        // total but in none of the per-format lines.
        textureTotal += TextureBytes(image);
        for (size_t i = 0; i < std::size(kTextureFormats); ++i) {
            if (kTextureFormats[i].mFormat == image->mD3DData->mFormat) {
                ++formatCounts[i];
                formatBytes[i] += TextureBytes(image);
            }
        }
    }
    const D3DTester* tester = mDDInterface != nullptr ? mDDInterface->mD3DTester : nullptr;
    // A missing tester or a failure reason leaves "Unsupported". Without a failure, a warning
    // lowers "Recommended" to "Supported".
    const char* support = "Unsupported";
    if (tester != nullptr && tester->mFailureReason.empty())
        support = tester->mWarning.empty() ? "Recommended" : "Supported";
    char line[256];
    std::string text;
    std::snprintf(line, sizeof(line), "3D-Mode is %s (3D is %s on this system)\r\n\r\n",
        UsesHardware3D() ? "On" : "Off", support);
    text += line;
    text += Format("Num Images: %d\r\n", static_cast<int>(mMemoryImages.size()));
    text += Format("Num Sounds: %d\r\n", mSoundManager != nullptr ? mSoundManager->GetNumSounds() : 0);
    // Used memory is total minus free, so the line reads used/total.
    text += "Video Memory: " + Thousands((total - free) / 1024) + "/" + Thousands(total / 1024) + " KB\r\n";
    text += "Texture Memory: " + Thousands(textureTotal / 1024) + " KB\r\n";
    for (size_t i = 0; i < std::size(kTextureFormats); ++i)
        text += std::string(kTextureFormats[i].mName) + Format(": %d - ", static_cast<int>(formatCounts[i]))
            + Thousands(formatBytes[i] / 1024) + " KB\r\n";
    ShowMessageBox(text, "Video Stats", 0);
}

// --- Image dump ---

namespace {

// Bytes held by one image, split by kind of storage. The same struct also collects the column sums
// in DumpImages, with mImage left null.
struct DumpRow {
    MemoryImage* mImage = nullptr;
    int64_t mBits = 0;
    int64_t mSurface = 0;
    int64_t mPalette = 0;
    int64_t mNativeAlpha = 0;
    int64_t mRLAlpha = 0;
    int64_t mRLAdditive = 0;
    int64_t mTexture = 0;
    int64_t Total() const { return mBits + mSurface + mPalette + mNativeAlpha + mRLAlpha + mRLAdditive + mTexture; }
};

// Something absent still yields a cell, holding only a blank, so the later columns of the row stay
// aligned.
std::string ByteCell(const char* name, bool present, int64_t bytes)
{
    if (!present)
        return "<TD>&nbsp;</TD>\n";
    return std::string("<TD>") + name + "<BR>" + Thousands(bytes) + "</TD>\n";
}

std::string FlagCell(const char* name, bool set) { return std::string("<TD>") + (set ? name : "&nbsp;") + "</TD>\n"; }

} // namespace

void AppBase::DumpImages()
{
    const std::string folder = GetAppDataFolder() + "_dump";
    // The old dump goes first, so files of an earlier dump with more images cannot mix with the
    // new ones.
    DeleteTree(folder);
    // Bounded at 50 rounds of 100 ms, so this waits about 5 seconds at most.
    for (int attempt = 0; attempt < 50 && platform::MakeDirectory(platform::MapPath(folder)); ++attempt)
        platform::GetClock().Sleep(100);
    CreateDirectories(folder + "\\");

    std::vector<DumpRow> rows;
    {
        // Held through a pointer so that it is taken only when there is an interface. It ends with
        // this block, before the sorting and the slow file writing.
        std::unique_ptr<CriticalSectionLock> lock;
        if (mDDInterface != nullptr)
            lock = std::make_unique<CriticalSectionLock>(mDDInterface->mCritSect);
        for (MemoryImage* image : mMemoryImages) {
            DumpRow row;
            row.mImage = image;
            // Widened before multiplying, so the product is computed in 64 bits. Sizes below are
            // worked out from it, at 4 bytes for a 32-bit pixel.
            const int64_t px = static_cast<int64_t>(image->mWidth) * image->mHeight;
            if (image->mBits != nullptr)
                row.mBits = px * 4;
            // mSurface is reached through DDImage, so other kinds of image keep 0 here.
            if (auto* dd = dynamic_cast<DDImage*>(image); dd != nullptr && dd->mSurface != nullptr)
                row.mSurface = px * 4;
            // One index byte per pixel plus a palette of 256 entries of 4 bytes: a 100 x 50 image
            // counts 5000 + 1024 = 6024.
            if (image->mColorIndices != nullptr)
                row.mPalette = px + 1024;
            // For an image with colour indices only the 256 palette entries are counted, otherwise
            // every pixel.
            if (image->mNativeAlphaData != nullptr)
                row.mNativeAlpha = image->mColorIndices != nullptr ? 1024 : px * 4;
            if (image->mRLAlphaData != nullptr)
                row.mRLAlpha = px;
            if (image->mRLAdditiveData != nullptr)
                row.mRLAdditive = px;
            row.mTexture = TextureBytes(image);
            rows.push_back(row);
        }
    }
    // Largest first; images of equal size keep their order in mMemoryImages. The position after
    // sorting also numbers the files, so img0000.png belongs to the largest image.
    std::stable_sort(
        rows.begin(), rows.end(), [](const DumpRow& a, const DumpRow& b) { return a.Total() > b.Total(); });

    DumpRow totals;
    int64_t total = 0;
    for (const DumpRow& row : rows) {
        total += row.Total();
        totals.mBits += row.mBits;
        totals.mPalette += row.mPalette;
        totals.mSurface += row.mSurface;
        totals.mTexture += row.mTexture;
        totals.mNativeAlpha += row.mNativeAlpha;
        totals.mRLAlpha += row.mRLAlpha;
        totals.mRLAdditive += row.mRLAdditive;
    }

    std::string html = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
    html += platform::FormatFixedTime(platform::GetLocalTime());
    html += "</B></FONT><BR>\n";
    html += "Total Image Allocation: " + Thousands(total) + " bytes<BR>";
    html += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    for (size_t i = 0; i < rows.size(); ++i) {
        const DumpRow& row = rows[i];
        MemoryImage* image = row.mImage;
        char img[32];
        char thumb[32];
        // Picture and thumbnail share the row's index, which ties both files to their table row.
        std::snprintf(img, sizeof(img), "img%04d.png", static_cast<int>(i));
        std::snprintf(thumb, sizeof(thumb), "thumb%04d.jpg", static_cast<int>(i));
        char size[96];
        std::snprintf(size, sizeof(size), "%d x %d<BR>", image->mWidth, image->mHeight);
        html += "<TR>\n";
        html += std::string("<TD><A HREF=") + img + "><IMG SRC=" + thumb + " WIDTH=64 HEIGHT=64></A></TD>\n";
        html += std::string("<TD ALIGN=RIGHT>") + size + Thousands(row.Total()) + " bytes</TD>\n";
        html += ByteCell("mBits", image->mBits != nullptr, row.mBits);
        html += ByteCell("Palletized", image->mColorIndices != nullptr, row.mPalette);
        // Presence is judged by the byte count, since the surface itself is not reachable through
        // a MemoryImage pointer.
        html += ByteCell("DDSurface", row.mSurface != 0, row.mSurface);
        html += image->mD3DData != nullptr ? std::string("<TD>Texture<BR>")
                + TextureFormatName(image->mD3DData->mFormat) + "<BR>" + Thousands(row.mTexture) + "</TD>\n"
                                           : std::string("<TD>&nbsp;</TD>\n");
        html += FlagCell("Volatile", image->mIsVolatile);
        html += FlagCell("Forced", image->mForcedMode);
        html += FlagCell("HasAlpha", image->mHasAlpha);
        html += FlagCell("HasTrans", image->mHasTrans);
        html += ByteCell("NativeAlpha", image->mNativeAlphaData != nullptr, row.mNativeAlpha);
        html += ByteCell("RLAlpha", image->mRLAlphaData != nullptr, row.mRLAlpha);
        html += ByteCell("RLAdditive", image->mRLAdditiveData != nullptr, row.mRLAdditive);
        html += "<TD>" + (image->mFilePath.empty() ? std::string("&nbsp;") : image->mFilePath) + "</TD>\n";
        html += "</TR>\n";

        // An image without pixels or with an empty side keeps its table row but gets no files.
        if (const uint32_t* bits = image->GetBits(); bits != nullptr && image->mWidth > 0 && image->mHeight > 0) {
            const std::vector<uint32_t> copy(bits, bits + static_cast<size_t>(image->mWidth) * image->mHeight);
            std::vector<uint32_t> small(64 * 64);
            for (int y = 0; y < 64; ++y) {
                // Takes the source row nearest the middle of each of 64 equal bands: at height
                // 480, y = 0 gives 3 and y = 63 gives 476. The result always stays below the
                // height, even for images smaller than 64. Proportions are not kept.
                const int sy = static_cast<int>((y + 0.5) * image->mHeight) / 64;
                for (int x = 0; x < 64; ++x) {
                    const int sx = static_cast<int>((x + 0.5) * image->mWidth) / 64;
                    small[static_cast<size_t>(y) * 64 + x] = copy[static_cast<size_t>(sy) * image->mWidth + sx];
                }
            }
            WriteJPEGFile(folder + "\\" + thumb, 64, 64, small.data());
            WritePNGFile(folder + "\\" + img, image->mWidth, image->mHeight, copy.data());
        }
    }
    html += "<TD>Totals</TD>";
    // The order must match the row cells above: size, mBits, palette, surface, texture.
    for (int64_t value : {total, totals.mBits, totals.mPalette, totals.mSurface, totals.mTexture})
        html += "<TD>" + Thousands(value) + "</TD>\n";
    // Blanks under the four flag columns, which have nothing to add up.
    for (int i = 0; i < 4; ++i)
        html += "<TD>&nbsp;</TD>\n";
    for (int64_t value : {totals.mNativeAlpha, totals.mRLAlpha, totals.mRLAdditive})
        html += "<TD>" + Thousands(value) + "</TD>\n";
    // Blank under the file path, the last of the 14 columns.
    html += "<TD>&nbsp;</TD>\n";
    html += "</TABLE></CENTER></BODY></HTML>\n";
    // Written last, once all rows and the totals are in the text.
    platform::WriteTextFile(folder + "\\imagelist.html", html, false);
}

} // namespace Engine
