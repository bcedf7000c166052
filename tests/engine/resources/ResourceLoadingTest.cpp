// Loading groups of resources in a running headless application: images with their alpha
// pictures, sounds in the sound manager's slots, fonts of every form, unloading and lookups.
#include "engine/graphics/DDImage.h"
#include "engine/resources/ImageFont.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "tests/engine/resources/FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::ResourceManager;

// Records the sound calls the manager makes and answers them without a sound device.
class SoundSpyApp : public apptest::TestApp {
public:
    // Gives out the same id on each call without advancing it, so every sound in these tests lands
    // in slot 4. Setting `mNextId` to -1 makes the manager report that no id is free.
    int HostGetFreeSoundId() override { return mNextId; }
    // Records the call before it answers, so a refused load still shows in `mCalls`. A path that
    // contains "broken" is refused, any other succeeds.
    bool HostLoadSound(int soundId, const std::string& path) override
    {
        mCalls.push_back("load " + std::to_string(soundId) + " " + path);
        return path.find("broken") == std::string::npos;
    }
    // `std::to_string` prints a double with six decimals, so volume 0.5 is recorded as "volume 4
    // 0.500000" and the expected lists must spell it that way.
    void HostSetBaseVolume(int soundId, double volume) override
    {
        mCalls.push_back("volume " + std::to_string(soundId) + " " + std::to_string(volume));
    }
    void HostSetBasePan(int soundId, int pan) override
    {
        mCalls.push_back("pan " + std::to_string(soundId) + " " + std::to_string(pan));
    }
    void HostReleaseSound(int soundId) override { mCalls.push_back("release " + std::to_string(soundId)); }

    int mNextId = 4;
    // Calls of all kinds share one list, in the order they came, so a test can check that a volume
    // or pan follows the load it belongs to.
    std::vector<std::string> mCalls;
};

// Each test starts with a fresh manager on top of the app and scratch folder that the font fixture
// provides. The usual path is: write the pictures, declare them with `Manifest`, load group "g",
// then look at the results.
class ResourceLoadingTest : public fonttest::FontTest {
protected:
    void SetUp() override
    {
        // The base goes first because the manager is built on `mApp`.
        FontTest::SetUp();
        mManager = std::make_unique<ResourceManager>(mApp.get());
    }
    void TearDown() override
    {
        // The manager was given a bare pointer to the app, so it has to go before the base fixture
        // takes the app down.
        mManager.reset();
        FontTest::TearDown();
    }

    // A 4 x 2 picture of opaque pixels whose blue byte counts up from `blue`.
    void WritePicture(const std::string& name, int width = 4, int height = 2, uint32_t blue = 0x10)
    {
        ImageLib::Image picture(width, height);
        // Distinct blue bytes tell each pixel apart. With the defaults, pixel (3, 1) has index 1 *
        // 4 + 3 = 7 and so blue 0x10 + 7 = 0x17.
        for (int i = 0; i < width * height; ++i)
            picture.mBits[i] = 0xFF203000u | (blue + static_cast<uint32_t>(i));
        // A failed `ASSERT` leaves only this helper; the calling test runs on and fails later, at
        // the load.
        ASSERT_TRUE(ImageLib::WritePNGImage(mFolder / name, &picture));
    }

    // Parses the body inside one Resources section "g" whose default path is the scratch folder.
    void Manifest(const std::string& body)
    {
        // The default path makes short names work: `pic.png` in the body resolves to the file
        // `WritePicture` put in the same folder.
        mFolder.Put("resources.xml",
            "<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"" + mFolder.Path() + "\"/>" + body
                + "</Resources></ResourceManifest>");
        ASSERT_TRUE(mManager->ParseResourcesFile(mFolder / "resources.xml")) << mManager->GetErrorText();
    }

    // The pointer is borrowed. The object that `GetImage` returns is gone at the end of the
    // statement, so the picture lives on only while the manager keeps it loaded; don't use the
    // pointer after `DeleteResources`.
    Engine::DDImage* LoadedImage(const std::string& id) { return mManager->GetImage(id).GetDDImage(); }

    std::unique_ptr<ResourceManager> mManager;
};

// A group that no manifest declares counts as an empty one: loading it succeeds with nothing to
// do, and it is then marked loaded. A true result therefore doesn't prove that the group exists.
// The lookup in capitals shows that the case of a group name doesn't matter.
TEST_F(ResourceLoadingTest, UndeclaredGroupLoadsAndIsMarkedLoaded)
{
    EXPECT_FALSE(mManager->IsGroupLoaded("Nothing"));
    EXPECT_TRUE(mManager->LoadResources("Nothing"));
    EXPECT_TRUE(mManager->IsGroupLoaded("NOTHING"));
    EXPECT_EQ(mManager->GetNumResources("Nothing"), 0);
}

TEST_F(ResourceLoadingTest, ImageGetsItsAlphaFromTheBlueBytes)
{
    WritePicture("pic.png");
    WritePicture("mask.png", 4, 2, 0x80);
    Manifest("<Image path=\"pic.png\" alphaimage=\"mask.png\" rows=\"2\" cols=\"2\" anim=\"once\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    Engine::DDImage* image = LoadedImage("pic");
    ASSERT_NE(image, nullptr);
    // The alpha byte is the mask's blue byte at the same position and the colour stays the
    // picture's own. At (0, 0) 0x80 goes over 0x203010; at (3, 1), index 7, 0x87 goes over
    // 0x203017.
    EXPECT_EQ(image->PixelAt(0, 0), 0x80203010u);
    EXPECT_EQ(image->PixelAt(3, 1), 0x87203017u);
    EXPECT_EQ(image->mNumRows, 2);
    EXPECT_EQ(image->mNumCols, 2);
    // `anim="once"` gives the image its animation data, with type 1.
    ASSERT_NE(image->mAnimInfo, nullptr);
    EXPECT_EQ(image->mAnimInfo->mAnimType, 1);
    EXPECT_TRUE(mManager->IsGroupLoaded("g"));
}

TEST_F(ResourceLoadingTest, PictureOfAnAlphaFileAloneTakesTheAlphaColour)
{
    // Only the underscore file exists. The manifest asks for "glow", and the loader falls back to
    // `_glow.png` as a pure alpha picture.
    WritePicture("_glow.png", 4, 2, 0x90);
    Manifest("<Image path=\"glow\" alphacolor=\"ff0000\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    // Pixel (1, 0) has blue 0x90 + 1 = 0x91, which becomes the alpha; the colour is the manifest's
    // `ff0000`, not that of the file.
    EXPECT_EQ(LoadedImage("glow")->PixelAt(1, 0), 0x91FF0000u);
    // The compose colour is a global of the image library. It has to be white again after the
    // load, or the red would tint the next picture that is made from an alpha file alone.
    EXPECT_EQ(ImageLib::gAlphaComposeColor, 0xFFFFFF);
}

TEST_F(ResourceLoadingTest, AlphaGridIsAppliedToEveryCel)
{
    WritePicture("pic.png", 4, 2);
    // A 4 x 2 picture with 2 rows and 2 columns has cels of 2 x 1, which is exactly the size of
    // this grid. Its two pixels have blue 0x40 and 0x41.
    WritePicture("grid.png", 2, 1, 0x40);
    Manifest("<Image path=\"pic.png\" alphagrid=\"grid.png\" rows=\"2\" cols=\"2\" nopal=\"\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    Engine::DDImage* image = LoadedImage("pic");
    // The grid repeats in each cel, so the alpha depends on the column within the cel: x = 0 and 2
    // get 0x40, x = 1 and 3 get 0x41, in both rows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image->PixelAt(x, y) >> 24, 0x40u + static_cast<uint32_t>(x % 2)) << x << "," << y;
}

TEST_F(ResourceLoadingTest, SharedPictureLoadsOnceAndMergesOnlyTheFirstAlpha)
{
    WritePicture("pic.png");
    WritePicture("mask1.png", 4, 2, 0x80);
    WritePicture("mask2.png", 4, 2, 0x20);
    // The two paths differ only in case and neither record has a variant, so both ids share one
    // picture.
    Manifest("<Image path=\"pic.png\" id=\"a\" alphaimage=\"mask1.png\"/>"
             "<Image path=\"PIC.png\" id=\"b\" alphaimage=\"mask2.png\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    ASSERT_NE(LoadedImage("a"), nullptr);
    EXPECT_EQ(LoadedImage("a"), LoadedImage("b"));
    // Record "a" loads first and merges its mask. When "b" finds the picture already there, its
    // own mask is not applied, so the alpha is 0x80 and not 0x20.
    EXPECT_EQ(LoadedImage("b")->PixelAt(0, 0) >> 24, 0x80u);
}

TEST_F(ResourceLoadingTest, ImageFailuresNameTheFiles)
{
    WritePicture("pic.png");
    WritePicture("narrow.png", 3, 2);
    WritePicture("cel.png", 3, 1);
    const std::string pic = mFolder / "pic.png";
    // Sizes must match exactly. `narrow.png` is 3 wide against a picture of 4, and `cel.png` is 3
    // wide where 2 columns make cels of 4 / 2 = 2.
    const std::pair<std::string, std::string> cases[] = {
        {"<Image path=\"missing.png\"/>", "Failed to load image: " + (mFolder / "missing.png")},
        {"<Image path=\"pic.png\" variant=\"1\" alphaimage=\"narrow.png\"/>",
            "AlphaImage size mismatch between " + pic + " and " + (mFolder / "narrow.png")},
        {"<Image path=\"pic.png\" variant=\"2\" alphaimage=\"nomask.png\"/>",
            "Failed to load image: " + (mFolder / "nomask.png")},
        {"<Image path=\"pic.png\" variant=\"3\" alphagrid=\"cel.png\" cols=\"2\"/>",
            "GridAlphaImage size mismatch between " + pic + " and " + (mFolder / "cel.png")},
    };
    // Each case asks for its own variant: the merge happens only for a new shared picture.
    for (const auto& [body, error] : cases) {
        // A new manager per case is needed: the old one would keep its first error text, and it
        // already has a record with the id "pic".
        mManager = std::make_unique<ResourceManager>(mApp.get());
        Manifest(body);
        EXPECT_FALSE(mManager->LoadResources("g")) << body;
        EXPECT_EQ(mManager->GetErrorText(), error);
        // A group with a failed record stays unmarked, so a later check doesn't take it for
        // loaded.
        EXPECT_FALSE(mManager->IsGroupLoaded("g"));
    }
}

// The sound tests swap the app for the spy, which lets them check the exact calls the manager
// makes without any sound files on disk.
class ResourceSoundTest : public apptest::AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        auto app = std::make_unique<SoundSpyApp>();
        // Taken before the move, which leaves `app` empty. `mApp` owns the spy; `mSpy` only
        // borrows it.
        mSpy = app.get();
        mApp = std::move(app);
        mManager = std::make_unique<ResourceManager>(mSpy);
        // Group "bad" sets no defaults of its own, yet its sound is looked for at `snd/broken`,
        // because the defaults of the section before it carry over.
        mFolder.Put("resources.xml",
            "<ResourceManifest><Resources id=\"g\"><SetDefaults path=\"snd\"/>"
            "<Sound path=\"plain\"/><Sound path=\"quiet\" volume=\"0.0\"/><Sound path=\"half\" volume=\"0.5\" "
            "pan=\"0\"/>"
            "<Sound path=\"left\" pan=\"-500\" volume=\"-1\"/></Resources>"
            "<Resources id=\"bad\"><Sound path=\"broken\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(mManager->ParseResourcesFile(mFolder / "resources.xml")) << mManager->GetErrorText();
    }
    void TearDown() override
    {
        // Same order as in the other fixture: the manager still points at the spy that `mApp`
        // owns.
        mManager.reset();
        AppBaseTest::TearDown();
    }

    platform::test::ScratchFolder mFolder;
    SoundSpyApp* mSpy = nullptr;
    std::unique_ptr<ResourceManager> mManager;
};

TEST_F(ResourceSoundTest, SoundsGetSlotsVolumeAndPan)
{
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    // Volume 0 is set, the default -1 and pan 0 are not.
    EXPECT_EQ(mSpy->mCalls,
        (std::vector<std::string>{"load 4 snd/plain", "load 4 snd/quiet", "volume 4 0.000000", "load 4 snd/half",
            "volume 4 0.500000", "load 4 snd/left", "pan 4 -500"}));
    EXPECT_EQ(mManager->GetSoundThrow("left"), 4);

    // Cleared so that the count below sees only the releases, one for each of the four sounds.
    mSpy->mCalls.clear();
    mManager->DeleteResources("g");
    EXPECT_EQ(mSpy->mCalls.size(), 4u);
    EXPECT_EQ(mSpy->mCalls[0], "release 4");
    EXPECT_THROW(mManager->GetSoundThrow("left"), Engine::ResourceManagerException);
}

TEST_F(ResourceSoundTest, FailedSoundFreesItsSlot)
{
    // The slot was asked for before the load, so a refused load has to give it back. Otherwise
    // each failure would use up one slot.
    EXPECT_FALSE(mManager->LoadResources("bad"));
    EXPECT_EQ(mManager->GetErrorText(), "Failed to load sound: snd/broken");
    EXPECT_EQ(mSpy->mCalls, (std::vector<std::string>{"load 4 snd/broken", "release 4"}));

    // The text below is a new one although the manager already recorded a failure: `LoadResources`
    // starts by clearing the old error.
    mSpy->mNextId = -1;
    EXPECT_FALSE(mManager->LoadResources("g"));
    EXPECT_EQ(mManager->GetErrorText(), "Out of free sound ids");
}

TEST_F(ResourceLoadingTest, FontsOfEveryForm)
{
    Describe(fonttest::kMainLayer);
    mManager = std::make_unique<ResourceManager>(mApp.get());
    // Order matters here: "copy" refers to "main", which has to be loaded by the time the
    // reference is resolved.
    Manifest("<Font path=\"font.txt\" id=\"main\" tags=\"Bold, shadow\"/><Font path=\"!ref:main\" id=\"copy\"/>"
             "<Font path=\"!sys:Sans\" id=\"sys\" size=\"12\"/>");
    ASSERT_TRUE(mManager->LoadResources("g")) << mManager->GetErrorText();
    // A description file gives an `ImageFont`. Its tags are split at the comma and blank, and they
    // match in any case.
    auto* main = dynamic_cast<Engine::ImageFont*>(mManager->GetFontThrow("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->HasTag("BOLD"));
    EXPECT_TRUE(main->HasTag("SHADOW"));
    Engine::Font* copy = mManager->GetFontThrow("copy");
    // A reference makes a second font object that measures the same, not another name for the
    // first one.
    EXPECT_NE(copy, main);
    EXPECT_EQ(copy->GetStringWidth(L"AB"), main->GetStringWidth(L"AB"));
    EXPECT_NE(mManager->GetFont("sys"), nullptr);
}

TEST_F(ResourceLoadingTest, FontFailures)
{
    Describe(fonttest::kMainLayer);
    // The first case is the working manifest of the test above turned round: records load in the
    // order they were declared, so "main" is still missing when "copy" asks for it.
    const std::pair<std::string, std::string> cases[] = {
        {"<Font path=\"!ref:main\" id=\"copy\"/><Font path=\"font.txt\" id=\"main\"/>", "Ref font not found: main"},
        {"<Font path=\"none.txt\" id=\"f\"/>", "Failed to load font: " + (mFolder / "none.txt")},
        {"<Font path=\"font.txt\" id=\"f\" image=\"" + (mFolder / "none.png") + "\"/>",
            "Failed to load image: " + (mFolder / "none.png")},
    };
    for (const auto& [body, error] : cases) {
        mManager = std::make_unique<ResourceManager>(mApp.get());
        Manifest(body);
        EXPECT_FALSE(mManager->LoadResources("g")) << body;
        EXPECT_EQ(mManager->GetErrorText(), error);
    }
}

TEST_F(ResourceLoadingTest, StepwiseLoadingSkipsProgramAndLoadedRecords)
{
    WritePicture("pic.png");
    // "a" and "b" use the same file but are two records, so they count as two steps. "p" is
    // supplied by the program and is skipped.
    Manifest("<Image path=\"pic.png\" id=\"a\"/><Image path=\"!program\" id=\"p\"/><Image path=\"pic.png\" id=\"b\"/>");
    // The count for a named group leaves out the program's record, while the empty name counts all
    // three.
    EXPECT_EQ(mManager->GetNumResources("g"), 2);
    EXPECT_EQ(mManager->GetNumResources(""), 3);
    mManager->StartLoadResources("g");
    int steps = 0;
    // The loop ends at the first false, whatever its cause, so the error state is checked
    // separately below.
    while (mManager->LoadNextResource())
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(mManager->HadError());
    EXPECT_FALSE(mManager->IsGroupLoaded("g")); // only a whole-group load marks it
    mManager->StartLoadResources("g");
    EXPECT_FALSE(mManager->LoadNextResource()); // everything is loaded already
}

TEST_F(ResourceLoadingTest, DeletedGroupThrowsItsOwnLookupText)
{
    WritePicture("pic.png");
    Manifest("<Image path=\"pic.png\" id=\"a\"/>");
    ASSERT_TRUE(mManager->LoadResources("g"));
    EXPECT_NE(mManager->GetImageThrow("a").GetImage(), nullptr);

    // This lookup fails on purpose before the others, so that its text is the one the manager
    // holds on to.
    EXPECT_THROW(mManager->GetSoundThrow("nosound"), Engine::ResourceManagerException);
    mManager->DeleteResources("g");
    EXPECT_FALSE(mManager->IsGroupLoaded("g"));
    // The plain lookup gives an empty result for an unloaded image; only the `Throw` form raises
    // an exception.
    EXPECT_EQ(mManager->GetImage("a").GetImage(), nullptr);
    try {
        mManager->GetImageThrow("a");
        FAIL() << "no exception";
    } catch (const Engine::ResourceManagerException& e) {
        // The exception carries the text of its own lookup, even though the manager already holds
        // the earlier "nosound" text.
        EXPECT_STREQ(e.what(), "Image resource not found: a");
        EXPECT_EQ(e.mErrorText, "Image resource not found: a");
    }
    // The manager keeps the first failure it recorded.
    EXPECT_EQ(mManager->GetErrorText(), "Sound resource not found: nosound");
    // "a" is the id of an image, and a font lookup doesn't find it.
    EXPECT_THROW(mManager->GetFontThrow("a"), Engine::ResourceManagerException);

    // Loaded again after the delete.
    ASSERT_TRUE(mManager->LoadResources("g"));
    EXPECT_NE(mManager->GetImageThrow("a").GetImage(), nullptr);
}

} // namespace
