// Finding image files by extension and merging alpha images.
#include "ImageFixtures.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/platform/ScratchFolder.h"
#include "tools/pak/PakBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace brakken_test;

namespace {

using ImagePtr = std::unique_ptr<ImageLib::Image>;

std::string Encoded(bool (*encode)(const ImageLib::Image*, std::string&), int w, int h, uint32_t pixel)
{
    ImageLib::Image image(w, h);
    std::fill(image.mBits, image.mBits + w * h, pixel);
    std::string bytes;
    encode(&image, bytes);
    return bytes;
}

std::string Png(uint32_t pixel, int w = 2, int h = 2) { return Encoded(ImageLib::EncodePNGImage, w, h, pixel); }
std::string Jpg(uint32_t pixel, int w = 2, int h = 2) { return Encoded(ImageLib::EncodeJPEGImage, w, h, pixel); }

// Red, green and blue of a pixel within the JPEG's rounding.
bool Near(uint32_t got, uint32_t want)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 4)
            return false;
    }
    return true;
}

class GetImageTest : public ::testing::Test {
protected:
    platform::test::ScratchFolder mFolder;
    platform::test::CurrentFolderScope mScope{mFolder.Path()};
    void TearDown() override
    {
        ImageLib::gAlphaComposeColor = 0xFFFFFF;
        ImageLib::gAutoLoadAlphaImage = true;
    }
};

TEST_F(GetImageTest, ExtensionsAreTriedInOrder)
{
    mFolder.Put("pic.jpg", Jpg(0xFF00FF00));
    mFolder.Put("pic.png", Png(0xFF0000FF));
    mFolder.Put("data.old/pic.gif", MakeGif({1, 1, 1, 1}, 2, 2, {0, 0xFF0000}));
    mFolder.Put("only.png", Png(0xFF123456));
    mFolder.Put("fake.bmp", Png(0xFF123456));
    struct Case {
        const char* name;
        bool loads;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"pic", true, 0xFF00FF00}, // JPEG before PNG
        {"pic.PNG", true, 0xFF0000FF}, // the extension given, in any case
        {"PIC.jpg", true, 0xFF00FF00},
        {"data.old\\pic", true, 0xFFFF0000}, // a dot in a folder is no extension
        {"only", true, 0xFF123456},
        {"only.jpeg", false, 0}, // no reader for that extension
        {"fake.bmp", false, 0},
        {"fake", false, 0},
        {"missing", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image(ImageLib::GetImage(c.name, false));
        ASSERT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_TRUE(Near(image->mBits[0], c.pixel)) << std::hex << image->mBits[0];
        }
    }
}

TEST_F(GetImageTest, AlphaImagesAreMergedFromTheirBlueChannel)
{
    mFolder.Put("images/tree.jpg", Jpg(0xFF808080));
    mFolder.Put("images/_tree.png", Png(0xFF000011));
    mFolder.Put("images/bush.jpg", Jpg(0xFF808080));
    mFolder.Put("images/_bush.jpg", Jpg(0xFF0000C0));
    mFolder.Put("images/rock.png", Png(0xFF101010));
    mFolder.Put("images/_rock.png", Png(0xFF000033, 3, 3));
    mFolder.Put("images/_glow.png", Png(0xFF00007F));
    mFolder.Put("images/leaf.png", Png(0xFF202020));
    mFolder.Put("images/leaf.png_.png", Png(0xFF000044));
    struct Case {
        const char* name;
        bool look;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"images\\tree.jpg", true, 0xFF808080}, // "_tree.jpg" is missing; "_tree.png" is not it
        {"images\\bush.jpg", true, 0xC0808080}, // alpha from the blue of "_bush.jpg"
        {"images\\bush.jpg", false, 0xFF808080},
        {"images\\rock", true, 0xFF101010}, // an alpha image of another size is dropped
        {"images\\glow", true, 0x7FFFFFFF}, // the alpha image alone, in the compose colour
        {"images\\leaf", true, 0xFF202020}, // "leaf_" has no reader: nothing merged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image(ImageLib::GetImage(c.name, c.look));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(Near(image->mBits[0], c.pixel)) << std::hex << image->mBits[0];
    }

    ImageLib::gAlphaComposeColor = 0x102030;
    ImagePtr composed(ImageLib::GetImage("images\\glow", true));
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->mBits[0], 0x7F102030u);

    ImageLib::gAutoLoadAlphaImage = false;
    EXPECT_EQ(ImagePtr(ImageLib::GetImage("images\\glow", true)), nullptr);
}

TEST_F(GetImageTest, WrittenFilesReadBack)
{
    ImageLib::Image image(4, 3);
    for (int i = 0; i < 12; ++i)
        image.mBits[i] = 0x01000000u * static_cast<uint32_t>(i * 20) + static_cast<uint32_t>(i);
    ASSERT_TRUE(ImageLib::WritePNGImage("shots\\one.png", &image) == false); // no such folder
    mFolder.Put("shots/keep", "");
    ASSERT_TRUE(ImageLib::WritePNGImage("shots\\one.png", &image));
    ASSERT_TRUE(ImageLib::WriteJPEGImage("shots\\one.jpg", &image));
    ImagePtr png(ImageLib::GetImage("shots\\one.png", false));
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(std::equal(image.mBits, image.mBits + 12, png->mBits));
    ImagePtr jpg(ImageLib::GetImage("shots\\one.jpg", false));
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->mWidth, 4);
    EXPECT_EQ(jpg->mBits[0] >> 24, 0xFFu);
}

TEST_F(GetImageTest, ArchiveEntriesComeBeforeDiskFiles)
{
    mFolder.Put("art/sky.png", Png(0xFF0000FF));
    mFolder.Put("art/sun.png", Png(0xFFFFFF00));
    ASSERT_TRUE(platform::WriteFileAtomically(
        mFolder / "main.pak", tools::MakePak({{"art\\sky.png", Png(0xFF00FF00)}, {"art\\_sky.png", Png(0xFF000040)}})));
    // The process-wide file layer keeps the archive: its names are used by no other test.
    ASSERT_NE(GetPakInterface(), nullptr);
    ASSERT_TRUE(GetPakInterface()->AddArchive(mFolder / "main.pak"));
    ImagePtr sky(ImageLib::GetImage("art\\sky", true));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->mBits[0], 0x4000FF00u);
    ImagePtr sun(ImageLib::GetImage("art/sun", true));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->mBits[0], 0xFFFFFF00u);
}

// A folder that the listings of the old folders above it show missing from the disk holds no
// picture there, yet one in an archive is found, and one on disk once the folder is made.
TEST_F(GetImageTest, AFolderMissingFromTheDiskIsStillLookedIntoInArchivesAndOnceMade)
{
    mFolder.Put("skin/common/cup.png", Png(0xFF0000FF));
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* folder : {"skin/common", "skin"})
        std::filesystem::last_write_time(mFolder / folder, anHourAgo);
    platform::ClearPathCache();
    for (int round = 0; round < 2; ++round) { // the first round lists the folders
        SCOPED_TRACE(round);
        EXPECT_EQ(ImagePtr(ImageLib::GetImage("skin/fr/cup", true)), nullptr);
        ImagePtr common(ImageLib::GetImage("skin/common/cup", true));
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(common->mBits[0], 0xFF0000FFu);
    }

    ASSERT_TRUE(platform::WriteFileAtomically(mFolder / "lang.pak",
        tools::MakePak({{"skin\\de\\cup.png", Png(0xFF00FF00)}, {"skin\\de\\_cup.png", Png(0xFF000080)}})));
    ASSERT_NE(GetPakInterface(), nullptr);
    ASSERT_TRUE(GetPakInterface()->AddArchive(mFolder / "lang.pak"));
    ImagePtr archived(ImageLib::GetImage("skin/de/cup", true));
    ASSERT_NE(archived, nullptr);
    EXPECT_EQ(archived->mBits[0], 0x8000FF00u);

    mFolder.Put("skin/fr/cup.png", Png(0xFFFF0000));
    ImagePtr made(ImageLib::GetImage("skin/fr/cup", true));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mBits[0], 0xFFFF0000u);
}

} // namespace
