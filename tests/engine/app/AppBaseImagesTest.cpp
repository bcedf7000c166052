// The application's image loading and the life of the JPEG-2000 codec.
#include "AppBaseFixture.h"
#include "engine/graphics/DDImage.h"
#include "engine/resources/ImageLib.h"
#include "tests/platform/ScratchFolder.h"

#include <memory>
#include <vector>

namespace apptest {

// The alpha picture is found by name alone: the call names pic.png, and _pic.png beside it
// supplies the alpha.
TEST_F(AppBaseTest, GetImageLoadsTheFileWithItsAlphaImage)
{
    platform::test::ScratchFolder folder;
    ImageLib::Image picture(2, 1);
    picture.mBits[0] = 0xFF112233;
    picture.mBits[1] = 0xFF445566;
    ImageLib::Image alpha(2, 1);
    alpha.mBits[0] = 0xFF000080;
    alpha.mBits[1] = 0xFF0000FF;
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "pic.png", &picture));
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "_pic.png", &alpha));

    TestApp& app = MakeRunningApp();
    std::unique_ptr<Engine::DDImage> image(app.GetImage(folder / "pic.png", true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFilePath, folder / "pic.png");
    ASSERT_EQ(image->mWidth, 2);
    // The alpha pixel 0xFF000080 gives its low byte, 0x80, as the new top byte, while the colour
    // 112233 stays as it was.
    EXPECT_EQ(image->GetBits()[0], 0x80112233u);
    EXPECT_EQ(image->GetBits()[1], 0xFF445566u);
    EXPECT_EQ(app.GetImage(folder / "missing.png", true), nullptr);
}

TEST_F(AppBaseTest, GetImageKeepsTheDecodersPixelsForEveryFormat)
{
    platform::test::ScratchFolder folder;
    ImageLib::Image picture(5, 3);
    // The largest product, 14 x 0x0F1E2D = 0xD3A676, fits in 24 bits, so the top byte stays 0xFF
    // and each pixel is opaque.
    for (int i = 0; i < 15; ++i)
        picture.mBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0F1E2D);
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "pic.png", &picture));
    ASSERT_TRUE(ImageLib::WriteJPEGImage(folder / "pic.jpg", &picture));

    TestApp& app = MakeRunningApp();
    for (const char* file : {"pic.png", "pic.jpg"}) {
        SCOPED_TRACE(file);
        // The reference is a second decoding of the same file, not the source picture, because
        // JPEG does not keep pixels exactly.
        std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(folder / file, true));
        ASSERT_NE(decoded, nullptr);
        std::unique_ptr<Engine::DDImage> image(app.GetImage(folder / file, true));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->mWidth, 5);
        ASSERT_EQ(image->mHeight, 3);
        EXPECT_EQ(std::vector<uint32_t>(image->GetBits(), image->GetBits() + 15),
            std::vector<uint32_t>(decoded->mBits, decoded->mBits + 15));
        // Index 15 is one past the 5 x 3 pixels: the guard word there must survive the loading.
        EXPECT_EQ(image->GetBits()[15], Engine::MemoryImage::GuardWord);
        // Opaque pixels must set neither flag, even though the first one is black.
        EXPECT_FALSE(image->mHasTrans);
        EXPECT_FALSE(image->mHasAlpha);
    }
}

// Init is not called, so the constructor alone must load the codec. The application object still
// exists at the last check, which shows that Shutdown, not the destructor, releases it.
TEST_F(AppBaseTest, CodecLivesFromConstructionToShutdown)
{
    TestApp& app = MakeApp();
    EXPECT_TRUE(ImageLib::IsJPEG2000CodecLoaded());
    app.Shutdown();
    EXPECT_FALSE(ImageLib::IsJPEG2000CodecLoaded());
}

} // namespace apptest
