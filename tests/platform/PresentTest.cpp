// Headless presentation: the last frame kept, written as PNG; letterboxing for full screen.
#include "platform/HeadlessPresenter.h"
#include "platform/Letterbox.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// The folder's path depends only on the name and gtest's seed, so two runs can land on the same
// one. Whatever is there is therefore removed before the empty folder is made, and each test needs
// a name of its own.
std::filesystem::path TempDir(const char* name)
{
    auto dir = std::filesystem::temp_directory_path()
        / (std::string("brakken-present-") + name + "-"
            + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A 3 x 2 picture in rows padded to 5 pixels, with junk in the padding and the top bytes.
struct PaddedPicture {
    // Five words make a row: three pixels, then two of junk. Pixel (0, 1) is thus word 5, not word
    // 3.
    std::vector<uint32_t> words{0xFF102030, 0x00405060, 0x7F708090, 0xDEADBEEF, 0xDEADBEEF, 0x00FF0000, 0x0000FF00,
        0x000000FF, 0xDEADBEEF, 0xDEADBEEF};
    // The last number is the row length in bytes, 5 * 4 = 20. The view points into `words`, so the
    // picture must outlive it.
    FrameView View() const { return {words.data(), 3, 2, 5 * 4}; }
};

TEST(HeadlessPresenterTest, KeepsTheLastFrameAndWritesItAsPng)
{
    HeadlessPresenter presenter;
    std::string error;
    const auto dir = TempDir("png");
    // With no frame presented there is nothing to write, and the error still has to name the file.
    EXPECT_FALSE(presenter.WriteLastFramePng((dir / "none.png").string(), &error));
    EXPECT_NE(error.find("none.png"), std::string::npos);

    // An empty view is refused and not counted, which is why the count below is 2 after three
    // calls.
    EXPECT_FALSE(presenter.Present(FrameView{}));
    // A frame of another size and colour goes first, so the checks below also show that the kept
    // frame takes on the new size.
    presenter.Present(FrameBuffer(7, 7, 0x123456).View());
    PaddedPicture picture;
    ASSERT_TRUE(presenter.Present(picture.View()));
    EXPECT_EQ(presenter.PresentedFrames(), 2u);
    const FrameBuffer& last = presenter.LastFrame();
    ASSERT_EQ(last.width, 3);
    ASSERT_EQ(last.height, 2);
    EXPECT_EQ(last.At(2, 0), 0x7F708090u);
    EXPECT_EQ(last.At(0, 1), 0x00FF0000u);

    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(presenter.WriteLastFramePng(path, &error)) << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // libpng is asked for three bytes a pixel, so the buffer is 3 * 2 * 3 = 18 bytes and the top
    // bytes of the words play no part in the comparison.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Word 0x00405060 must come out as 40 50 60, and no byte of 0xDEADBEEF may appear: the writer
    // has to step by the row length and not by the width.
    EXPECT_EQ(rgb,
        (std::vector<uint8_t>{
            0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessPresenterTest, ChangedPartsReplaceOnlyTheirPixelsOfAFrameOfTheSameSize)
{
    HeadlessPresenter presenter;
    const FrameBuffer next(4, 3, 0x00222222);
    // Before any frame the parts cannot be laid on anything: the frame goes whole.
    ASSERT_TRUE(presenter.PresentChanged(next.View(), {}));
    EXPECT_TRUE(presenter.LastFrame().pixels == next.pixels);

    ASSERT_TRUE(presenter.Present(FrameBuffer(4, 3, 0x00111111).View()));
    // Parts reaching past the frame are cut to it.
    ASSERT_TRUE(presenter.PresentChanged(next.View(), {{1, 1, 2, 1}, {3, 2, 5, 5}, {-2, -2, 1, 1}}));
    // Whole and partial presentations count alike: two calls of PresentChanged and one of Present.
    EXPECT_EQ(presenter.PresentedFrames(), 3u);
    // Part {1, 1, 2, 1} covers words 5 and 6; {3, 2, 5, 5} is cut to the corner pixel, word 11;
    // {-2, -2, 1, 1} lies wholly outside and changes nothing.
    const std::vector<uint32_t> expected{0x00111111, 0x00111111, 0x00111111, 0x00111111, 0x00111111, 0x00222222,
        0x00222222, 0x00111111, 0x00111111, 0x00111111, 0x00111111, 0x00222222};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), presenter.LastFrame().pixels.begin()));

    // A frame of another size goes whole, whatever the parts say.
    const FrameBuffer larger(5, 3, 0x00333333);
    ASSERT_TRUE(presenter.PresentChanged(larger.View(), {}));
    EXPECT_TRUE(presenter.LastFrame().pixels == larger.pixels);
    // A null pixel pointer is refused even though the size and the row length are plausible.
    EXPECT_FALSE(presenter.PresentChanged(FrameView{nullptr, 5, 3, 20}, {}));
}

TEST(HeadlessPresenterTest, WritingIntoAMissingFolderFailsNamingTheFile)
{
    HeadlessPresenter presenter;
    presenter.Present(FrameBuffer(2, 2).View());
    std::string error;
    // Only the outer folder exists. The writer is expected to fail and not to create "no/such"
    // itself.
    const std::string path = (TempDir("missing") / "no" / "such" / "frame.png").string();
    EXPECT_FALSE(presenter.WriteLastFramePng(path, &error));
    EXPECT_NE(error.find("frame.png"), std::string::npos) << error;
    std::string bytes;
    EXPECT_FALSE(EncodePng(FrameView{nullptr, 2, 2, 8}, bytes, &error));
}

TEST(LetterboxTest, FitsCentresAndMapsBack)
{
    struct Case {
        WindowSize output;
        PixelRect expected;
    };
    const WindowSize picture{800, 600};
    // The smaller of the two scales wins. For 1920 x 1080 that is 1080 / 600 = 1.8, giving a width
    // of 1440 and bars of (1920 - 1440) / 2 = 240. For 1280 x 1024 it is 1280 / 800 = 1.6, giving
    // a height of 960 and bars of 32. An empty output gives an empty rectangle.
    const std::vector<Case> cases = {
        {{800, 600}, {0, 0, 800, 600}},
        {{1920, 1080}, {240, 0, 1440, 1080}},
        {{1280, 1024}, {0, 32, 1280, 960}},
        {{1366, 768}, {171, 0, 1024, 768}},
        {{400, 400}, {0, 50, 400, 300}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterboxRect(c.output, picture), c.expected) << c.output.width << "x" << c.output.height;

    const PixelRect box = LetterboxRect({1920, 1080}, picture);
    EXPECT_EQ(OutputToPicture(box, picture, 240, 0), (WindowPoint{0, 0}));
    // The last output pixel stays inside the picture: (1679 - 240) / 1.8 = 799.4 and 1079 / 1.8 =
    // 599.4, both rounded down.
    EXPECT_EQ(OutputToPicture(box, picture, 1679, 1079), (WindowPoint{799, 599}));
    EXPECT_EQ(OutputToPicture(box, picture, 960, 540), (WindowPoint{400, 300}));
    // One pixel left of the box is -1 / 1.8 = -0.56, which must round down to -1. Cutting it to 0
    // would make the bar look like the picture's first column.
    EXPECT_EQ(OutputToPicture(box, picture, 239, 0), (WindowPoint{-1, 0})); // in the bar
    EXPECT_EQ(OutputToPicture(box, picture, 1680, 0).x, 800);
}

} // namespace
} // namespace platform
