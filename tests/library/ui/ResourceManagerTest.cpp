// The interface layer's resource manager: resource paths redirected into the language's folder
// when a loose file is there, and group loading one step at a time with its counts.
#include "library/ui/ResourceManager.h"

#include "engine/graphics/DDImage.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "library/ui/SkinSettings.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "tests/engine/app/AppBaseFixture.h"
#include "tests/platform/ScratchFolder.h"
#include "tools/pak/PakBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using tovak::ui::SkinSettings;

// A 2 x 2 picture of one opaque colour, as PNG bytes.
std::string Picture(uint32_t color)
{
    // Four pixels of one colour let a test tell by a single pixel which file was loaded.
    ImageLib::Image image(2, 2);
    for (int i = 0; i < 4; ++i)
        image.mBits[i] = color;
    std::string bytes;
    EXPECT_TRUE(ImageLib::EncodePNGImage(&image, bytes));
    return bytes;
}

class UiResourceManagerTest : public apptest::AppBaseTest {
protected:
    // The order matters: the manager takes the application's pointer, so the application has to
    // exist first. The change of the current folder makes relative paths such as
    // "data/resources.xml" lead into the scratch folder.
    void SetUp() override
    {
        AppBaseTest::SetUp();
        MakeRunningApp();
        mCurrent = std::make_unique<platform::test::CurrentFolderScope>(mFolder.Path());
        mManager = std::make_unique<tovak::ui::ResourceManager>(mApp.get());
    }
    // Undoes the setup in reverse: the manager goes while the application it points to still
    // exists, and the scratch folder stops being the current one before it is removed. The suffix
    // is shared by the whole program, so it is cleared for the next test.
    void TearDown() override
    {
        mManager.reset();
        mCurrent.reset();
        SkinSettings::set_suffix("");
        AppBaseTest::TearDown();
    }

    // Wraps the entries in one group "g" whose paths start at "data", so "images/a.png" means
    // "data/images/a.png".
    void Manifest(const std::string& body)
    {
        mFolder.Put("data/resources.xml",
            "<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"data\"/>" + body
                + "</Resources></ResourceManifest>");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(mManager->ParseResourcesFile("data/resources.xml")) << mManager->GetErrorText();
    }

    // An unknown id throws from at(). An entry without an id attribute is found under its file
    // name without folder and extension, so "images/a.png" is "a".
    const Engine::ResourceManager::ImageRes& Image(const std::string& id)
    {
        return static_cast<const Engine::ResourceManager::ImageRes&>(*mManager->ImageMap().at(id));
    }

    platform::test::ScratchFolder mFolder;
    std::unique_ptr<platform::test::CurrentFolderScope> mCurrent;
    std::unique_ptr<tovak::ui::ResourceManager> mManager;
};

TEST_F(UiResourceManagerTest, PathsAreRedirectedToLooseFilesOfTheLanguage)
{
    mFolder.Put("data/images/a.png", Picture(0xFF102030));
    mFolder.Put("data/images/logo.png", Picture(0xFF000001));
    // Differs from the manifest's "images/logo" in case and has an extension, yet it has to be
    // found.
    mFolder.Put("data/en/Images/Logo.PNG", Picture(0xFF000002));
    mFolder.Put("data/images/plain.png", Picture(0xFF000003));
    Manifest("<Image path=\"images/a.png\"/><Image path=\"images/logo\"/>");

    // Without a suffix the language folder is "data/" itself.
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    // The redirected path is "data/", the suffix, "/" and the rest. An empty suffix therefore
    // leaves the two slashes in a row, while "en" gives "data/en/images/logo".
    EXPECT_EQ(Image("a").mPath, "data//images/a.png");
    EXPECT_EQ(Image("logo").mPath, "data//images/logo");

    // The records of a new manager, with the language "en".
    SkinSettings::set_suffix("en");
    mManager = std::make_unique<tovak::ui::ResourceManager>(mApp.get());
    mApp->CleanSharedImages();
    Manifest("<Image path=\"images/logo\"/><Image path=\"images/plain.png\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    EXPECT_EQ(Image("logo").mPath, "data/en/images/logo");
    // The mask drops the alpha byte. The value 2 is the picture from the language's folder; the
    // one in data/images would give 1.
    EXPECT_EQ(mManager->GetImage("logo").GetDDImage()->PixelAt(0, 0) & 0xFFFFFF, 2u);
    // No loose file in the language's folder: the path stays.
    EXPECT_EQ(Image("plain").mPath, "data/images/plain.png");
}

TEST_F(UiResourceManagerTest, FilesOnlyInTheArchiveKeepTheirPath)
{
    // The archive holds the picture in both folders, with 5 and 6 as colours. A copy for the
    // language inside the archive does not redirect the path, so 5 is expected.
    platform::WriteFileAtomically(mFolder / "res.pak",
        tools::MakePak({{"data\\images\\packed.png", Picture(0xFF000005), 0},
            {"data\\en\\images\\packed.png", Picture(0xFF000006), 0}}));
    ASSERT_TRUE(GetPakInterface()->AddArchive(mFolder / "res.pak"));
    SkinSettings::set_suffix("en");
    Manifest("<Image path=\"images/packed.png\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    EXPECT_EQ(Image("packed").mPath, "data/images/packed.png");
    EXPECT_EQ(mManager->GetImage("packed").GetDDImage()->PixelAt(0, 0) & 0xFFFFFF, 5u);
}

TEST_F(UiResourceManagerTest, StepwiseLoadingCountsAndMarksTheGroup)
{
    mFolder.Put("data/a.png", Picture(0xFF000001));
    mFolder.Put("data/b.png", Picture(0xFF000002));
    // The "!program" entry has no file to load and is not counted, so the total is 2 with three
    // entries.
    Manifest("<Image path=\"a.png\"/><Image path=\"!program\" id=\"p\"/><Image path=\"b.png\"/>");
    mManager->start_loading("g");
    EXPECT_EQ(mManager->total_count(), 2u);
    EXPECT_EQ(mManager->loaded_count(), 0u);
    // Each call loads one resource and returns true, also for the last one. False means that
    // nothing was left to load.
    EXPECT_TRUE(mManager->load_next());
    EXPECT_EQ(mManager->loaded_count(), 1u);
    EXPECT_FALSE(mManager->IsGroupLoaded("g"));
    EXPECT_TRUE(mManager->load_next());
    EXPECT_FALSE(mManager->load_next());
    EXPECT_EQ(mManager->loaded_count(), mManager->total_count());
    EXPECT_TRUE(mManager->IsGroupLoaded("g"));
}

TEST_F(UiResourceManagerTest, BrokenResourceRaisesAndKeepsWhatLoaded)
{
    mFolder.Put("data/a.png", Picture(0xFF000001));
    // The last entry names a file that exists, under its own id and placed after the missing one,
    // so whether it gets loaded shows if loading went on past the failure.
    Manifest("<Image path=\"a.png\"/><Image path=\"missing.png\"/><Image path=\"a.png\" id=\"late\" variant=\"v\"/>");
    mManager->start_loading("g");
    EXPECT_TRUE(mManager->load_next());
    // The resource that failed is named in the error log, which shows on the debug output too.
    std::string logged;
    platform::SetDebugSink(
        [](std::string_view text, void* to) { static_cast<std::string*>(to)->append(text); }, &logged);
    try {
        mManager->load_next();
        // Reached when load_next returns normally, which would otherwise let the test pass without
        // an exception.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't load resources");
    }
    // Removed before logged is destroyed, since the sink holds its address.
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_NE(logged.find("Failed to load image: data/missing.png"), std::string::npos) << logged;
    EXPECT_EQ(mManager->GetErrorText(), "Failed to load image: data/missing.png");
    // The image loaded before the failure stays usable, while "late" was never reached and has
    // none.
    EXPECT_NE(mManager->GetImage("a").GetImage(), nullptr);
    EXPECT_EQ(mManager->GetImage("late").GetImage(), nullptr);
    EXPECT_FALSE(mManager->IsGroupLoaded("g"));
}

} // namespace
