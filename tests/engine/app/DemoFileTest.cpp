// The demo file and its message stream: the header bytes, the coding of message headers and
// mouse moves, the refusals of files that cannot be played, damaged lengths, numbered demos and
// the player's jump and marker dialogs.
#include "AppBaseFixture.h"
#include "engine/toolbox/DataFolders.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/PlayerDialogs.h"
#include "platform/WindowsMessages.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

// Lifts members of AppBase into public view, so a test can feed a single message to the recorder
// without running a message loop.
class DemoApp : public TestApp {
public:
    using AppBase::HandleWindowMessage;
    using AppBase::RecordDeferredMessage;
    using AppBase::WriteDemoMessage;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // when the function returns. Binary mode keeps line-feed bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Puts the lowest byte first whatever the byte order of the machine: 0x42BEEF78 becomes 78 EF BE
// 42.
std::string LittleEndian(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A file header: signature, version, seed, version text, (markers), total updates.
std::string DemoHeader(uint32_t version, const std::string& productVersion, const std::string& markers = {})
{
    std::string out = LittleEndian(0x42BEEF78) + LittleEndian(version) + LittleEndian(1234);
    // The text length takes two bytes, low byte first. Only the low one is filled in, so version
    // texts here must stay under 256 characters; "1.008" gives 05 00.
    out += static_cast<char>(productVersion.size());
    out += '\0';
    out += productVersion;
    // A version 1 header has no marker block at all. From version 2 on, the block is preceded by
    // its size in bytes, not by its number of markers.
    if (version > 1)
        out += LittleEndian(static_cast<uint32_t>(markers.size())) + markers;
    // The total ends the header, so bytes appended to the result are the start of the message
    // stream.
    out += LittleEndian(500);
    return out;
}

// Gives each test an empty folder of its own as the writable data folder and holds the one
// application under test. The process id in the folder name keeps test programs that run at the
// same time apart.
class DemoFileTest : public AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        mFolder = std::filesystem::temp_directory_path() / ("brakken-demofile-" + std::to_string(::getpid()));
        // Files left by an earlier run would change the results, above all the search for the
        // highest demo number.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mOldAppData = Engine::GetAppDataFolder();
        Engine::SetAppDataFolder(mFolder.string() + "/");
        // The scripted dialogs are shared by the whole process, so entries left by another test
        // must go first.
        platform::GetScriptedPlayerDialogs().Clear();
    }
    void TearDown() override
    {
        // The application goes first: one that is still recording writes its demo as it is
        // destroyed, and needs the data folder and the base fixture for that.
        mDemo.reset();
        AppBaseTest::TearDown();
        Engine::SetAppDataFolder(mOldAppData);
        std::filesystem::remove_all(mFolder);
    }
    DemoApp& MakeDemoApp()
    {
        // The previous application is destroyed by this assignment, after the new one is
        // constructed. References from an earlier call are then dangling.
        mDemo = std::make_unique<DemoApp>();
        return *mDemo;
    }
    // Reads the next header of the recorded stream: delta, form and code.
    static std::tuple<int, int, int> Header(Engine::Buffer& stream)
    {
        // Reading consumes the bits, so calls must follow the order of the stream, with each
        // payload read in between. A header takes 4 + 1 + 1 = 6 bits in the short form and 4 + 1 +
        // 5 = 10 in the long one.
        const int delta = static_cast<int>(stream.ReadBits(4));
        const int form = static_cast<int>(stream.ReadBits(1));
        const int code = static_cast<int>(stream.ReadBits(form == 1 ? 1 : 5));
        return {delta, form, code};
    }

    std::filesystem::path mFolder;
    std::string mOldAppData;
    std::unique_ptr<DemoApp> mDemo;
};

TEST_F(DemoFileTest, RecordedFileStartsWithTheSignatureAndVersionTwo)
{
    {
        DemoApp& app = MakeDemoApp();
        app.mProductVersion = "1.008";
        app.mCommandLine = "-record -demofile=" + (mFolder / "take.dmo").string();
        app.Init();
        // The file is written when the recording application is destroyed, so this must come
        // before the file is read.
        mDemo.reset();
    }
    const std::string bytes = TestSupport::ReadFileBytes(mFolder / "take.dmo");
    ASSERT_GE(bytes.size(), 8u);
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x78\xEF\xBE\x42\x02\x00\x00\x00", 8));
    // Bytes 8 to 11 hold the random seed, which is not compared. The version text follows at 12,
    // with its two length bytes in front.
    EXPECT_EQ(bytes.substr(12, 7),
        std::string("\x05\x00"
                    "1.008",
            7));
}

TEST_F(DemoFileTest, LongGapsAreFilledAndMouseMovesChooseTheirForm)
{
    DemoApp& app = MakeDemoApp();
    app.mRegistryKey = "Tovak\\Demo";
    app.Init();
    // Recording starts only after Init, so the first header in the stream belongs to the registry
    // write below.
    app.mRecording = true;

    // A message 40 updates after the last: fillers of 15 and 15, then a delta of 10.
    app.mUpdateCount = 40;
    app.RegistryWriteInteger("X", 1);
    Engine::Buffer& stream = app.mDemoBuffer;
    // The delta field has four bits, so one header can cover at most 15 updates. Code 31 has no
    // payload: the next header follows at once. Code 12 is the registry write.
    EXPECT_EQ(Header(stream), std::make_tuple(15, 0, 31));
    EXPECT_EQ(Header(stream), std::make_tuple(15, 0, 31));
    EXPECT_EQ(Header(stream), std::make_tuple(10, 0, 12));
    EXPECT_EQ(stream.ReadBits(1), 1u); // the write succeeded

    struct Case {
        int dx, dy;
        int form, code;
    };
    // Six signed bits could hold -32, yet the recorder must choose the absolute form as soon as
    // either distance reaches 32. Both cases with -32 therefore expect form 0.
    const Case cases[] = {
        {31, -32, 0, 0}, // 32 away in one direction: absolute
        {31, -31, 1, 0}, // closer in both: relative
        {-32, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Offsets are measured from the last recorded position, so it is put back for each case.
        // The first case then moves from 100,100 to 131,68.
        app.mDemoMouseX = 100;
        app.mDemoMouseY = 100;
        Engine::DeferredMessage move;
        move.mHWnd = app.mHWnd;
        move.mMessage = platform::WM_MOUSEMOVE;
        move.mLParam = static_cast<int32_t>(platform::MakeLParam(100 + c.dx, 100 + c.dy));
        app.RecordDeferredMessage(move);
        const auto [delta, form, code] = Header(stream);
        EXPECT_EQ(form, c.form) << c.dx << "," << c.dy;
        EXPECT_EQ(code, c.code) << c.dx << "," << c.dy;
        // The payload must be read in full in either form, or the next header would start at the
        // wrong bit: two signed offsets of 6 bits, or two unsigned coordinates of 12.
        if (form == 1) {
            EXPECT_EQ(static_cast<int>(stream.ReadBits(6, true)), c.dx);
            EXPECT_EQ(static_cast<int>(stream.ReadBits(6, true)), c.dy);
        } else {
            EXPECT_EQ(static_cast<int>(stream.ReadBits(12)), 100 + c.dx);
            EXPECT_EQ(static_cast<int>(stream.ReadBits(12)), 100 + c.dy);
        }
    }
    // Where the pointer already was: a move writes nothing, a button only its own record.
    const int bitsBefore = stream.BitCount();
    for (const uint32_t message : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN}) {
        // The last case left the pointer at 68,100; without the reset the first message here would
        // count as a real move.
        app.mDemoMouseX = 100;
        app.mDemoMouseY = 100;
        Engine::DeferredMessage still;
        still.mHWnd = app.mHWnd;
        still.mMessage = message;
        still.mLParam = static_cast<int32_t>(platform::MakeLParam(100, 100));
        app.RecordDeferredMessage(still);
    }
    EXPECT_EQ(Header(stream), std::make_tuple(0, 1, 1));
    EXPECT_EQ(stream.ReadBits(1), 1u); // pressed
    EXPECT_EQ(static_cast<int>(stream.ReadBits(3, true)), 1); // the left button
    // 4 + 1 + 1 bits of header and 1 + 3 of payload make 10. Any bit written for the motionless
    // pointer would raise the sum.
    EXPECT_EQ(stream.BitCount() - bitsBefore, 6 + 4); // one short header and its payload
    app.mRecording = false; // no file is left behind
}

TEST_F(DemoFileTest, EndedFromOutsideTheRecordingClosesWithItsCloseRecord)
{
    DemoApp& app = MakeDemoApp();
    app.Init();
    app.mRecording = true;
    app.mDemoBuffer.Clear();
    app.mUpdateCount = 3;
    // What SIGTERM becomes.
    app.HandleWindowMessage(app.mHWnd, platform::WM_ENDSESSION, 1, 0);
    EXPECT_TRUE(app.mShutdown);
    // Code 6 in the long form is the close record. Its delta is 3 because nothing was recorded
    // before update 3.
    EXPECT_EQ(Header(app.mDemoBuffer), std::make_tuple(3, 0, 6));
    app.mRecording = false; // no file is left behind
}

TEST_F(DemoFileTest, FilesThatCannotBePlayedAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string error; // empty: read
    };
    // A marker block is the number of markers, then a name and an update count for each.
    Engine::Buffer markers;
    markers.WriteInt32(2);
    markers.WriteString("start");
    markers.WriteInt32(10);
    markers.WriteString("end");
    markers.WriteInt32(90);
    const std::string markerBlock(reinterpret_cast<const char*>(markers.Data()), markers.ByteCount());
    // Announces three markers but holds one, so reading has to stop at the end of the block.
    Engine::Buffer shortMarkers;
    shortMarkers.WriteInt32(3);
    shortMarkers.WriteString("only");
    shortMarkers.WriteInt32(1);
    const std::string shortBlock(reinterpret_cast<const char*>(shortMarkers.Data()), shortMarkers.ByteCount());
    // Apart from the two good files, each has one defect: another product version, no messages
    // after a complete header, a wrong first signature byte, too few markers, or an end inside the
    // signature.
    const Case cases[] = {
        {"good.dmo", DemoHeader(2, "1.008", markerBlock) + "\x01\x02", ""},
        {"old.dmo", DemoHeader(1, "1.008") + "\x01", ""},
        {"other.dmo", DemoHeader(2, "1.009") + "\x01", "This demo file appears to be for '1.009'"},
        {"empty.dmo", DemoHeader(2, "1.008"), "Invalid demo file."},
        {"sign.dmo", std::string("\x77\xEF\xBE\x42", 4) + DemoHeader(2, "1.008").substr(4) + "\x01",
            "Invalid demo file."},
        {"cut.dmo", DemoHeader(2, "1.008", shortBlock) + "\x01", "Invalid demo file."},
        {"tiny.dmo", std::string("\x78\xEF", 2), "Invalid demo file."},
    };
    for (const Case& c : cases) {
        WriteFile(mFolder / c.name, c.bytes);
        // A fresh application for each file, so that a seed or markers from the file before cannot
        // make a refusal look like a success.
        DemoApp& app = MakeDemoApp();
        app.mProductVersion = "1.008";
        app.mDemoFileName = (mFolder / c.name).string();
        std::string error;
        const bool read = app.ReadDemoFile(error);
        EXPECT_EQ(read, c.error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (read) {
            EXPECT_EQ(app.mRandomSeed, 1234) << c.name;
        }
    }
    DemoApp& app = MakeDemoApp();
    app.mProductVersion = "1.008";
    app.mDemoFileName = (mFolder / "good.dmo").string();
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error));
    EXPECT_EQ(app.mDemoMarkers.size(), 2u);
    EXPECT_EQ(app.mDemoMarkers.back(), std::make_pair(std::string("end"), 90));
    EXPECT_EQ(app.mDemoTotalUpdates, 500);
    // Only the two bytes after the header are left in the buffer; the header itself is not part of
    // the stream.
    EXPECT_EQ(app.mDemoBuffer.ByteCount(), 2);

    // Started with a demo that is missing: a fatal error, and a failure status.
    DemoApp& missing = MakeDemoApp();
    missing.mCommandLine = "-play -demofile=" + (mFolder / "nothing.dmo").string();
    EXPECT_EQ(InitExitStatus(missing), 1);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(
        Boxes().back().text, L"Demo file not found: " + platform::Cp1251ToWide(mFolder.string()) + L"/nothing.dmo");

    // A name in the writable data folder shows one kind of separator.
    DemoApp& relative = MakeDemoApp();
    relative.mCommandLine = "-play -demofile=nothing.dmo";
    EXPECT_EQ(InitExitStatus(relative), 1);
    ASSERT_FALSE(Boxes().empty());
    const std::wstring shown = Boxes().back().text;
    EXPECT_NE(shown.find(L"nothing.dmo"), std::wstring::npos) << platform::WideToUtf8(shown);
    EXPECT_EQ(shown.find(L'\\'), std::wstring::npos) << platform::WideToUtf8(shown);
}

TEST_F(DemoFileTest, DamagedLengthsFailTheReadWithoutWritingPastTheBuffer)
{
    struct Case {
        const char* what;
        int code;
        int32_t length; // the recorded length
        int bytesThere; // bytes that really follow
        bool abandoned; // the demo cannot go on
    };
    // In the first case all 16 bytes are present, so only this read fails and the demo goes on. In
    // the others the stream cannot supply the length it claims, and the player has to give up the
    // demo. Counted in bits, the last length is 2^33, more than a 32-bit integer holds.
    const Case cases[] = {
        {"registry answer larger than the reader's buffer", 11, 16, 16, false},
        {"registry answer longer than the demo", 11, 4000, 4, true},
        {"negative registry length", 11, -5, 4, true},
        {"data block longer than the demo", 18, 1 << 30, 8, true},
    };
    for (const Case& c : cases) {
        DemoApp& app = MakeDemoApp();
        app.mRegistryKey = "Tovak\\Demo";
        app.Init();
        Engine::Buffer stream;
        // The same header that Header reads, written by hand: delta 0, long form, five bits of
        // code.
        stream.WriteBits(0, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(static_cast<uint32_t>(c.code), 5);
        // A registry answer has a success bit and a 32-bit value before its length; a data block
        // starts with the length itself.
        if (c.code == 11) {
            stream.WriteBits(1, 1);
            stream.WriteInt32(4);
        }
        stream.WriteInt32(c.length);
        for (int i = 0; i < c.bytesThere; ++i)
            stream.WriteByte(0xAB);
        // Playback is switched on after Init, so that nothing of the prepared stream is used up
        // before the call under test.
        app.mPlaying = true;
        app.mDemoBuffer = stream;
        app.mDemoBuffer.Rewind();
        // Makes the player read a header from the new stream instead of relying on one it already
        // has.
        app.mDemoNeedHeader = true;
        if (c.code == 11) {
            // Smaller than the 16 bytes of the first case, so copying the recorded length would
            // run past the array.
            uint8_t data[4] = {1, 2, 3, 4};
            uint32_t length = sizeof(data);
            uint32_t type = 99;
            EXPECT_FALSE(app.RegistryRead("Value", &type, data, &length)) << c.what;
            // A failed read leaves the caller's length, type and data as they were.
            EXPECT_EQ(length, 4u) << c.what;
            EXPECT_EQ(type, 99u) << c.what;
            EXPECT_EQ(data[0], 1) << c.what;
        } else {
            Engine::Buffer block;
            block.WriteByte(7);
            app.SyncDemoBuffer(block);
            // The caller's block keeps its one byte when the recorded data cannot be read.
            EXPECT_EQ(block.ByteCount(), 1) << c.what;
        }
        EXPECT_EQ(app.mDemoBroken, c.abandoned) << c.what;
        app.mPlaying = false;
    }
}

TEST_F(DemoFileTest, NumberedDemosLiveInTheWritableDataFolder)
{
    for (int n : {1, 2, 3})
        WriteFile(mFolder / ("engineapp" + std::to_string(n) + ".dmo"), "x");
    // Neither name may count as a numbered demo: if the 7 did, the next recording would be number
    // 8 and not 4.
    WriteFile(mFolder / "engineapp7.txt", "x");
    WriteFile(mFolder / "engineappx.dmo", "x");
    // Started elsewhere, the program still finds them.
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(std::filesystem::temp_directory_path().string()));

    DemoApp& recorder = MakeDemoApp();
    // The new demo gets the highest number plus one. Three are to be kept including the new one,
    // so 2, 3 and 4 stay and 1 is deleted, already at this point and not when the file is written.
    recorder.ParseCommandLineText("-recnum=3");
    EXPECT_TRUE(recorder.mRecording);
    EXPECT_EQ(recorder.mDemoFileName, mFolder.string() + "/engineapp4.dmo");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "engineapp1.dmo"));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "engineapp3.dmo"));
    mDemo.reset(); // the recording ends: number 4 is written
    EXPECT_TRUE(std::filesystem::exists(mFolder / "engineapp4.dmo"));

    struct Case {
        const char* text;
        const char* file;
    };
    // The value counts back from the newest demo, starting at 1: with 4 as the highest, 2 means
    // number 3. No value means 1.
    const Case cases[]
        = {{"-playnum", "engineapp4.dmo"}, {"-playnum=1", "engineapp4.dmo"}, {"-playnum=2", "engineapp3.dmo"}};
    for (const Case& c : cases) {
        DemoApp& player = MakeDemoApp();
        player.ParseCommandLineText(c.text);
        EXPECT_TRUE(player.mPlaying) << c.text;
        EXPECT_EQ(player.mDemoFileName, mFolder.string() + "/" + c.file) << c.text;
    }
    // Without a value five are kept: nothing more is deleted.
    DemoApp& keeper = MakeDemoApp();
    // Files 2, 3 and 4 and the new number 5 make four, still within the limit.
    keeper.ParseCommandLineText("-recnum");
    EXPECT_EQ(keeper.mDemoFileName, mFolder.string() + "/engineapp5.dmo");
    EXPECT_TRUE(std::filesystem::exists(mFolder / "engineapp2.dmo"));
    // The current folder belongs to the whole process, so later tests would otherwise start in the
    // wrong one.
    platform::SetCurrentFolder(before);
}

TEST_F(DemoFileTest, PlayerJumpsToTheTimeEnteredOrTheMarkerChosen)
{
    DemoApp& app = MakeDemoApp();
    app.mRegistryKey = "Tovak\\Demo";
    app.mDemoTotalUpdates = 100'000;
    app.mUpdateCount = 1000;
    // The last time entered is kept in the settings and offered again when the dialog opens.
    platform::GetSettingsStore().SetString("SOFTWARE\\Tovak\\Demo", "DemoJumpTime", "0:10");

    platform::GetScriptedPlayerDialogs().ScriptEntry(L"1:30");
    app.DemoPlayerKey('j');
    // The entry is the time left before the end, at 100 updates a second. 1:30 is 90 seconds, and
    // one second more is counted: 100'000 - 9'100 = 90'900.
    EXPECT_EQ(app.mDemoJumpTarget, 100'000 - 91 * 100);
    EXPECT_EQ(platform::GetSettingsStore().GetString("SOFTWARE\\Tovak\\Demo", "DemoJumpTime"), "1:30");
    const auto shown = platform::GetScriptedPlayerDialogs().ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, L"Jump To Time");
    EXPECT_EQ(shown[0].lines, std::vector<std::wstring>{L"0:10"});

    // Cancel changes nothing.
    app.mDemoJumpTarget = 5;
    // The only scripted entry is used up, so this dialog ends as cancelled. The capital letter
    // opens the same dialog.
    app.DemoPlayerKey('J');
    EXPECT_EQ(app.mDemoJumpTarget, 5);

    // Markers already passed are not offered; the list shows the time left after each.
    app.mDemoMarkers = {{"intro", 500}, {"boss", 60'000}, {"end", 99'000}};
    platform::GetScriptedPlayerDialogs().Clear();
    // The choice is an index into the lines shown, not into all markers: "intro" at 500 lies
    // before update 1000 and is left out, so 0 is "boss".
    platform::GetScriptedPlayerDialogs().ScriptChoice(0);
    app.DemoPlayerKey('L');
    const auto list = platform::GetScriptedPlayerDialogs().ShownDialogs();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, L"Marker List");
    // The time left is the rest of the demo at 100 updates a second: (100'000 - 60'000) / 100 =
    // 400 seconds, or 6:40.
    EXPECT_EQ(list[0].lines, (std::vector<std::wstring>{L"boss (00:06:40)", L"end (00:00:10)"}));
    EXPECT_EQ(app.mDemoJumpTarget, 60'000);

    // The other keys of the player.
    struct Case {
        uint32_t key;
        int32_t target;
    };
    // The digits jump to fixed distances from the end: 0 to the end itself, 4 to 12'000 updates or
    // two minutes before it, 9 to 500 updates or five seconds before it.
    for (const Case& c : {Case{'0', 100'000}, Case{'4', 100'000 - 12'000}, Case{'9', 100'000 - 500}}) {
        app.DemoPlayerKey(c.key);
        EXPECT_EQ(app.mDemoJumpTarget, c.target) << static_cast<char>(c.key);
    }
    app.DemoPlayerKey('n');
    // One update past the current 1000, which has not moved because no loop step ran in this test.
    EXPECT_EQ(app.mDemoJumpTarget, 1001);
    EXPECT_TRUE(app.mDemoStepOnce);
    app.DemoPlayerKey('+');
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.5);
    app.DemoPlayerKey('=');
    EXPECT_DOUBLE_EQ(app.mSpeed, 1.0);
    app.mMusicVolume = 0.6;
    app.mSfxVolume = 0.4;
    app.DemoPlayerKey('s');
    EXPECT_EQ(app.mMusicVolume, 0.0);
    // The second press brings back both volumes, so they must be remembered before the first one
    // silences them.
    app.DemoPlayerKey('S');
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.6);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.4);
}

} // namespace
} // namespace apptest
