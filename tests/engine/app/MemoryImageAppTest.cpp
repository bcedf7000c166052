// The memory image's rules that depend on the application it is registered with.
#include "AppBaseFixture.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class MemoryImageAppTest : public apptest::AppBaseTest { };

} // namespace

TEST_F(MemoryImageAppTest, DropBitsKeepsThePixelsWhile3DHasNoTextureForThem)
{
    apptest::TestApp& app = MakeApp();
    app.mDDInterface = std::make_unique<DDInterface>(&app);
    app.mDDInterface->SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    app.mDDInterface->mIs3D = true;
    ASSERT_TRUE(app.UsesHardware3D());

    const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
    MemoryImage image(&app);
    image.SetBits(pixels.data(), 2, 2);
    EXPECT_TRUE(app.mMemoryImages.count(&image));

    // Drawing through 3-D without a texture: the pixels are all there is, so they stay.
    image.DropBits();
    EXPECT_TRUE(image.mPurgeBits);
    ASSERT_NE(image.mBits, nullptr);
    EXPECT_EQ(image.mNativeAlphaData, nullptr);

    // Back on the 2-D path the premultiplied display copy replaces them, and the picture
    // comes back from it.
    app.mDDInterface->mIs3D = false;
    image.DropBits();
    EXPECT_EQ(image.mBits, nullptr);
    ASSERT_NE(image.mNativeAlphaData, nullptr);
    const uint32_t* back = image.GetBits();
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_EQ(back[2], 0u);
    EXPECT_EQ(back[3], 0xFFFFFFFFu);
    EXPECT_EQ(back[4], MemoryImage::GuardWord);
}
