/*
 * Compares a rectangle of a picture with a stored PNG, ignoring the top byte of each pixel. The
 * rectangle is first copied into a frame of its own, which is then either written as the new
 * golden file or compared with the one on disk. A mismatch in pixels leaves the actual picture and
 * a difference picture in the output folder, and the test result names both.
 */
#include "GoldenImage.h"

#include "platform/FrameBuffer.h"
#include "platform/PngWriter.h"

#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <vector>

namespace TestSupport {
namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

std::string GoldenPath(const std::string& name) { return std::string(BRAKKEN_GOLDEN_DATA) + "/" + name + ".png"; }
// The kind keeps the pictures of one test apart: "menu" with "diff" ends in menu.diff.png.
std::string OutputPath(const std::string& name, const char* kind)
{
    return std::string(BRAKKEN_GOLDEN_OUTPUT) + "/" + name + "." + kind + ".png";
}

// Only the exact value "1" counts; "true" or an empty value still compares.
bool UpdateRequested()
{
    const char* value = std::getenv("BRAKKEN_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// The golden picture as 0x00RRGGBB words; false when the file is missing or unreadable.
bool ReadPng(const std::string& path, platform::FrameBuffer& frame, std::string& error)
{
    png_image image{};
    // libpng checks the version, so it has to be set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Bytes in the order B, G, R, A read as 0xAARRGGBB words on a little-endian machine. The
    // format must be set before the finishing call, which converts to it.
    image.format = PNG_FORMAT_BGRA;
    frame = platform::FrameBuffer(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    for (uint32_t& pixel : frame.pixels)
        pixel &= kColour;
    return true;
}

bool Write(const platform::FrameBuffer& frame, const std::string& path, std::string& error)
{
    // A folder that cannot be created is not reported here; the write that follows gives the
    // error.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return platform::WritePng(frame.View(), path, &error);
}

} // namespace

testing::AssertionResult MatchesGolden(const std::string& name, const Picture& picture)
{
    return MatchesGolden(name, picture, 0, 0, picture.width, picture.height);
}

testing::AssertionResult MatchesGolden(
    const std::string& name, const Picture& picture, int x, int y, int width, int height)
{
    // Checked before any pixel is touched, as the copy below does no bounds checks of its own.
    if (!picture.pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > picture.width
        || y + height > picture.height)
        return testing::AssertionFailure() << name << ": no picture, or the rectangle lies outside it";
    platform::FrameBuffer actual(width, height);
    for (int row = 0; row < height; ++row) {
        // The pitch counts bytes and may exceed width * 4, so the row is found through a byte
        // pointer before going back to pixels.
        const auto* source = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(picture.pixels) + static_cast<std::ptrdiff_t>(y + row) * picture.pitch);
        for (int column = 0; column < width; ++column)
            actual.At(column, row) = source[x + column] & kColour;
    }

    std::string error;
    const std::string golden = GoldenPath(name);
    // An update returns before the golden file is read, so it also works when there is none yet.
    if (UpdateRequested()) {
        if (!Write(actual, golden, error))
            return testing::AssertionFailure() << "cannot write " << golden << ": " << error;
        return testing::AssertionSuccess() << "rewrote " << golden;
    }

    platform::FrameBuffer expected;
    if (!ReadPng(golden, expected, error)) {
        // A separate string, so that a failed write cannot replace the read error reported below.
        std::string written;
        Write(actual, OutputPath(name, "actual"), written);
        return testing::AssertionFailure()
            << "cannot read " << golden << " (" << error << "); the picture is in " << OutputPath(name, "actual")
            << " (BRAKKEN_UPDATE_GOLDEN=1 writes the golden file)";
    }
    // The loop below uses one pair of coordinates for both frames, so their sizes must match
    // first.
    if (expected.width != width || expected.height != height)
        return testing::AssertionFailure() << golden << " is " << expected.width << " x " << expected.height
                                           << ", the picture " << width << " x " << height;

    platform::FrameBuffer difference(width, height);
    long changed = 0;
    int firstX = -1, firstY = -1;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const uint32_t a = actual.At(column, row), e = expected.At(column, row);
            if (a != e) {
                difference.At(column, row) = 0xFF0000u;
                // The old count is tested, so only the first difference in row order sets the
                // position.
                if (changed++ == 0) {
                    firstX = column;
                    firstY = row;
                }
            } else {
                // Equal pixels are dimmed to a quarter so the red ones stand out: 0x808080 becomes
                // 0x202020. The mask removes bits shifted in from the neighbouring channel.
                difference.At(column, row) = (e >> 2) & 0x3F3F3Fu;
            }
        }
    if (changed == 0)
        return testing::AssertionSuccess();
    Write(actual, OutputPath(name, "actual"), error);
    Write(difference, OutputPath(name, "diff"), error);
    char first[64];
    // firstX and firstY are set by now, since changed is not zero. Both pixels are masked to 24
    // bits, so six digits each fit the buffer.
    std::snprintf(first, sizeof first, "0x%06X, golden 0x%06X", actual.At(firstX, firstY), expected.At(firstX, firstY));
    return testing::AssertionFailure() << name << ": " << changed << " pixels differ, the first at (" << firstX << ", "
                                       << firstY << "): " << first << "; see " << OutputPath(name, "actual") << " and "
                                       << OutputPath(name, "diff");
}

} // namespace TestSupport
