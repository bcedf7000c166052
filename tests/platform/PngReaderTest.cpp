// Reading PNG pictures for the window icon: colours and alpha come back as 0xAARRGGBB; a file
// that is not a PNG picture fails with its name.
#include "platform/PngReader.h"

#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <png.h>

namespace platform {
namespace {

TEST(PngReaderTest, ReadsColoursAndAlpha)
{
    test::ScratchFolder folder;
    // Three pixels in RGBA order: translucent red, opaque green, transparent blue.
    const uint8_t rgba[] = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, (folder / "icon.png").c_str(), 0, rgba, 0, nullptr));

    FrameBuffer frame;
    std::string error;
    ASSERT_TRUE(ReadPng(folder / "icon.png", frame, &error)) << error;
    ASSERT_EQ(frame.width, 3);
    ASSERT_EQ(frame.height, 1);
    EXPECT_EQ(frame.At(0, 0), 0x80FF0000u);
    EXPECT_EQ(frame.At(1, 0), 0xFF00FF00u);
    EXPECT_EQ(frame.At(2, 0) >> 24, 0u);
}

TEST(PngReaderTest, FailsNamingTheFile)
{
    test::ScratchFolder folder;
    folder.Put("icon.png", "not a picture");
    FrameBuffer frame;
    std::string error;
    EXPECT_FALSE(ReadPng(folder / "icon.png", frame, &error));
    EXPECT_NE(error.find("icon.png"), std::string::npos) << error;
    EXPECT_FALSE(ReadPng(folder / "missing.png", frame, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_EQ(frame.width, 0);
}

} // namespace
} // namespace platform
