// The application's image loading and the life of the JPEG-2000 codec.
#include "AppBaseFixture.h"
#include "engine/graphics/DDImage.h"
#include "engine/resources/ImageLib.h"
#include "tests/platform/ScratchFolder.h"

namespace apptest {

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
    EXPECT_EQ(image->GetBits()[0], 0x80112233u);
    EXPECT_EQ(image->GetBits()[1], 0xFF445566u);
    EXPECT_EQ(app.GetImage(folder / "missing.png", true), nullptr);
}

TEST_F(AppBaseTest, CodecLivesFromConstructionToShutdown)
{
    TestApp& app = MakeApp();
    EXPECT_TRUE(ImageLib::IsJPEG2000CodecLoaded());
    app.Shutdown();
    EXPECT_FALSE(ImageLib::IsJPEG2000CodecLoaded());
}

} // namespace apptest
