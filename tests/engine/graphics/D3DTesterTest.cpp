// The hardware test: stored results, adapter and driver checks, video memory, texture formats,
// the five scenes on the software device and its faults.
#include "engine/graphics/D3DTester.h"

#include "D3DTestDisplay.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;
using namespace platform::dd;

namespace {

// A fresh current folder (for the driver lists), an empty settings store and the stand-in
// application with a registry key.
class D3DTesterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place with the name it chose, so the string must be writable
        // and is the folder's real path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "brakken-d3dtester-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        // Remembered before the change, so that TearDown can go back to it.
        mOldFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::SetCurrentFolder(mFolder));
        platform::ResetSettingsStore();
        DisplaySeam::ResetStandIn();
        DisplaySeam::GetStandInSettings().mRegistryKey = D3DTest::kRegistryKey;
        ResetDisplayEnvironment();
    }
    void TearDown() override
    {
        // The process leaves the temporary folder before it is deleted; otherwise later tests
        // would run in a current folder that no longer exists.
        platform::SetCurrentFolder(mOldFolder);
        std::filesystem::remove_all(mFolder);
        platform::ResetSettingsStore();
        DisplaySeam::ResetStandIn();
        ResetDisplayEnvironment();
    }
    // The stream is a temporary that closes at the end of the statement, so the list is complete
    // on disk before a tester is run. The file lands in the current folder, where the tester looks
    // for it.
    void WriteList(const char* name, const std::string& text) { std::ofstream(mFolder + "/" + name) << text; }
    // Runs a fresh tester with 6 and 14 MB.
    D3DTester& Run(int minimum = 6, int recommended = 14)
    {
        // Replacing the tester destroys the one before, so a reference returned by Run holds only
        // until the next call. What carries over between runs is the settings store, which is how
        // stored results get reused.
        mTester = std::make_unique<D3DTester>();
        mTester->SetVidMemoryConstraints(minimum, recommended);
        mTester->Run(nullptr, nullptr);
        return *mTester;
    }
    // Gives no value when the entry is missing, so comparing with "" also proves that an empty
    // text was really written.
    std::optional<std::string> Stored(const char* name)
    {
        return platform::GetSettingsStore().GetString(D3DTest::kTest3DKey, name);
    }

    std::string mFolder, mOldFolder;
    std::unique_ptr<D3DTester> mTester;
};

TEST_F(D3DTesterTest, TheDefaultDevicePassesAndTheResultsAreReusedWhileNothingChanged)
{
    D3DTester& first = Run();
    EXPECT_EQ(first.mFailureReason, "");
    EXPECT_EQ(first.mWarning, "");
    EXPECT_TRUE(first.mFreshResults);
    platform::SettingsStore& store = platform::GetSettingsStore();
    EXPECT_EQ(store.GetDWord(D3DTest::kTest3DKey, "Version"), 2u);
    EXPECT_EQ(store.GetDWord(D3DTest::kTest3DKey, "MinVidMemory"), 6u);
    EXPECT_EQ(store.GetDWord(D3DTest::kTest3DKey, "RecVidMemory"), 14u);
    const auto guid = store.GetBinary(D3DTest::kTest3DKey, "DisplayGUID");
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->size(), 16u);
    EXPECT_EQ(Stored("FailureReason"), "");
    EXPECT_EQ(Stored("Warning"), "");

    EnableCallLog(true);
    // Same limits, same adapter and an untouched store: this tester must take over the stored
    // outcome without creating a device.
    D3DTester& second = Run();
    EXPECT_FALSE(second.mFreshResults);
    EXPECT_EQ(CallCount("CreateDevice"), 1); // only the first run drew
    EnableCallLog(false);

    // Anything that differs from the stored results runs the test again.
    struct Change {
        // Each row spoils one thing the stored results are matched against, either through `apply`
        // or by asking for another minimum.
        const char* name;
        std::function<void()> apply;
        int minimum;
    } changes[] = {
        {"version", [&] { store.SetDWord(D3DTest::kTest3DKey, "Version", 1); }, 6},
        {"adapter", [&] { store.SetBinary(D3DTest::kTest3DKey, "DisplayGUID", std::vector<uint8_t>(16, 7)); }, 6},
        {"limits", [] {}, 5},
        {"stored failure", [&] { store.SetString(D3DTest::kTest3DKey, "FailureReason", "Alpha blend Not Supported"); },
            6},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Puts matching results for 6 and 14 MB back into the store, since the row before may have
        // left others, such as a minimum of 5. Only the change applied next can then cause the
        // fresh run.
        Run(6, 14);
        change.apply();
        D3DTester& again = Run(change.minimum, 14);
        EXPECT_TRUE(again.mFreshResults);
        // The stored failure row also lands here: an earlier failure is tested again, not
        // repeated, and the passing run clears it.
        EXPECT_EQ(again.mFailureReason, "");
    }
}

TEST_F(D3DTesterTest, CardNamesAndDriverLists)
{
    // The rows pin the order of the checks. A blacklist match decides first; if a whitelist
    // exists, the card must be on it, even with a 2010 driver. With neither file, a driver from
    // 2002 passes, and an older one only with a known maker's name. "Atira 3D" fails because the
    // match on "ATI" includes the blank after it. List entries are trimmed, ignore case and may
    // match any part of the description.
    struct Row {
        const char* name;
        int year;
        const char* description;
        const char* blacklist; // null: no file
        const char* whitelist;
        bool supported;
    } rows[] = {
        {"old unknown card", 2001, "Generic VGA", nullptr, nullptr, false},
        {"old nvidia", 2001, "NVIDIA GeForce2", nullptr, nullptr, true},
        {"old ati", 2001, "ATI Rage", nullptr, nullptr, true},
        {"old ati without the blank", 2001, "Atira 3D", nullptr, nullptr, false},
        {"newer driver", 2002, "Generic VGA", nullptr, nullptr, true},
        {"blacklist beats whitelist", 2010, "Generic VGA", "generic\n", "Generic\n", false},
        {"whitelist with blanks and capitals", 2010, "my generic vga card", nullptr, "\n  GENERIC VGA \t\n", true},
        {"whitelist without the card", 2010, "Generic VGA", nullptr, "Radeon\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The folder is shared by all rows, so lists of the row before must go; removing a file
        // that does not exist is no error here.
        std::filesystem::remove(mFolder + "/vhwb.dat");
        std::filesystem::remove(mFolder + "/vhw.dat");
        if (row.blacklist)
            WriteList("vhwb.dat", row.blacklist);
        if (row.whitelist)
            WriteList("vhw.dat", row.whitelist);
        DisplayConfig config;
        config.adapter.driverYear = row.year;
        config.adapter.szDescription = row.description;
        ResetDisplayEnvironment(config);
        // Without an empty store, the results of the row before could be reused and this row's
        // card never examined.
        platform::ResetSettingsStore();
        D3DTester& tester = Run();
        // An unsupported card gives only a warning that quotes its description; the failure reason
        // stays empty.
        EXPECT_EQ(tester.mWarning, row.supported ? "" : std::string("Unsupported video card: ") + row.description);
        EXPECT_EQ(tester.mFailureReason, "");
    }
}

TEST_F(D3DTesterTest, VideoMemoryCountsTheDesktop)
{
    DisplayConfig config;
    config.videoMemoryTotal = 40u << 20; // + 1024 x 768 x 4 bytes = 43 MB
    ResetDisplayEnvironment(config);
    // The limit is inclusive: with 43 MB counted, a minimum of 44 fails and one of 43 passes.
    EXPECT_EQ(Run(44, 50).mFailureReason, "Not enough video memory.");
    platform::ResetSettingsStore();
    EXPECT_EQ(Run(43, 50).mFailureReason, "");
    // The low-memory warning does not survive the checks that follow it.
    EXPECT_EQ(mTester->mWarning, "");
    // A query for video memory that fails must not leave a warning behind. The store is emptied
    // next, so that the run asks again and meets the fault.
    InjectFault("GetAvailableVidMem", 1, DDERR_INVALIDOBJECT);
    platform::ResetSettingsStore();
    EXPECT_EQ(Run().mWarning, "");
}

TEST_F(D3DTesterTest, FailuresAndWarningsOfTheDevice)
{
    // Each row alters one property of an otherwise default environment. Failures and warnings are
    // separate texts: lacking A8R8G8B8 alone only warns, as A4R4G4B4 can stand in, while lacking
    // both fails and keeps the warning too. A 16-bit desktop or an absent Direct3D 8 yields
    // neither.
    struct Row {
        const char* name;
        std::function<void(DisplayConfig&)> configure;
        const char* failure;
        const char* warning;
    } rows[] = {
        {"no a8r8g8b8", [](DisplayConfig& c) { c.device3D.textureFormats = kTextureFormatA4R4G4B4; }, "",
            "A8R8G8B8 texture format not supported."},
        {"no 32 or 16-bit alpha", [](DisplayConfig& c) { c.device3D.textureFormats = kTextureFormatR5G6B5; },
            "A4R4G4B4 and A8R8G8B8 texture formats not supported.", "A8R8G8B8 texture format not supported."},
        {"alpha", [](DisplayConfig& c) { c.device3D.brokenAlphaBlend = true; }, "Alpha blend Not Supported", ""},
        {"additive", [](DisplayConfig& c) { c.device3D.brokenAdditiveBlend = true; }, "Additive blend not supported.",
            ""},
        {"alpha-add", [](DisplayConfig& c) { c.device3D.brokenAlphaAddBlend = true; }, "AlphaAdd blend not supported.",
            ""},
        {"alpha-modulated", [](DisplayConfig& c) { c.device3D.brokenModulatedAlpha = true; },
            "AlphaModulated blend not supported.", ""},
        {"clip", [](DisplayConfig& c) { c.device3D.brokenClipEdge = true; }, "", "Clip problem detected."},
        {"24-bit", [](DisplayConfig& c) { c.desktopLayout = Layout::RGB888; }, "Can't test 24-bit mode.", ""},
        {"16-bit", [](DisplayConfig& c) { c.desktopLayout = Layout::RGB565; }, "", ""},
        {"no ddraw creator", [](DisplayConfig& c) { c.exCreatorPresent = false; }, "No DirectDrawCreateEx", ""},
        {"no direct3d 8", [](DisplayConfig& c) { c.device3D.direct3D8Present = false; }, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DisplayConfig config;
        row.configure(config);
        ResetDisplayEnvironment(config);
        platform::ResetSettingsStore();
        D3DTester& tester = Run();
        EXPECT_EQ(tester.mFailureReason, row.failure);
        EXPECT_EQ(tester.mWarning, row.warning);
        // The failure must also reach the store, as an empty text when the run passed.
        EXPECT_EQ(Stored("FailureReason"), row.failure);
    }

    // `nth` picks the call that fails: with CreateSurface and 3, two surfaces are made before the
    // error. The expected texts name the failed step and the error code, and are compared letter
    // by letter, odd spelling included.
    struct Injected {
        const char* call;
        int nth;
        const char* failure;
    } injected[] = {
        {"CreateDevice", 1, "DXError - CreateDevice: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 3, "DXError - CreateSurface (TextureSurfacd2): DDERR_OUTOFVIDEOMEMORY"},
        {"DrawPrimitive", 3, "DXError - DrawPrimitive: DDERR_OUTOFVIDEOMEMORY"},
        {"Lock", 1, "DXError - Lock Texture: DDERR_OUTOFVIDEOMEMORY"},
    };
    for (const Injected& row : injected) {
        SCOPED_TRACE(row.call);
        ResetDisplayEnvironment();
        platform::ResetSettingsStore();
        // The fault is set after both resets and directly before the run, so it meets the tester's
        // own calls.
        InjectFault(row.call, row.nth, DDERR_OUTOFVIDEOMEMORY);
        EXPECT_EQ(Run().mFailureReason, row.failure);
    }
}

TEST_F(D3DTesterTest, TheDisplayDecidesThreeDFromTheOutcome)
{
    // 3-D is switched on only if automatic enabling is wanted and the test finds nothing wrong.
    // The clip problem is a mere warning to the tester, yet it is enough to keep the display in
    // 2-D.
    struct Row {
        bool autoEnable;
        bool brokenClip;
        bool threeD;
    } rows[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Row& row : rows) {
        DisplayConfig config;
        config.device3D.brokenClipEdge = row.brokenClip;
        platform::ResetSettingsStore();
        D3DTest::Display3D display(config);
        // A fresh display with the test wanted.
        display->mIs3D = false;
        // The display was already initialised in 3-D by its constructor. The old tester is deleted
        // and its pointer cleared, so the second Init neither uses its outcome nor keeps a
        // dangling pointer.
        delete display->mD3DTester;
        display->mD3DTester = nullptr;
        display.Settings().mRunHardwareTest = true;
        display.Settings().mAutoEnable3D = row.autoEnable;
        // Init runs again on the same display, now with the test wanted, and succeeds whether or
        // not 3-D is chosen.
        EXPECT_EQ(display->Init(nullptr, true), 0);
        EXPECT_EQ(display->mIs3D, row.threeD);
    }
}

} // namespace
