// The crash report's parts that need no fault: exception lines, the map file's names, the
// reporter's windows and flow, and the upload request.
#include "../../platform/ScratchFolder.h"
#include "LoopbackServer.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/CrashMapFile.h"
#include "engine/app/CrashReporter.h"
#include "engine/app/CrashUpload.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

using platform::crash::GetScriptedReporterWindows;
using platform::crash::WindowAnswer;
using platform::test::ScratchFolder;

// The code is printed in lower-case hex without padding, the address in upper case padded to eight
// digits and the thread in plain upper-case hex: 0x40ABCD gives 0040ABCD and 0x1F gives 1F.
TEST(CrashReportText, ExceptionLines)
{
    struct Case {
        uint32_t code;
        const char* line;
    };
    const Case cases[] = {
        {0xC0000005, "Exception: Access Violation (code 0xc0000005) at address 0040ABCD in thread 1F\r\n"},
        {0xC0000094, "Exception: Integer Divide by Zero (code 0xc0000094) at address 0040ABCD in thread 1F\r\n"},
        {0x00000000, "Exception: Wait 0 (code 0x0) at address 0040ABCD in thread 1F\r\n"},
        {0xE06D7363, "Unknown exception: (code 0xe06d7363) at address 0040ABCD in thread 1F\r\n"},
    };
    for (const Case& c : cases) {
        platform::crash::FixedTextBuffer<256> text;
        Engine::AppendExceptionLine(text, c.code, 0x40ABCD, 0x1F);
        EXPECT_STREQ(text.Data(), c.line);
    }
    // Eight digits are a minimum and not a limit: this address needs twelve and is printed whole.
    platform::crash::FixedTextBuffer<256> wide;
    Engine::AppendExceptionLine(wide, 0xC00000FD, 0x7FFC12345678, 1);
    EXPECT_STREQ(wide.Data(), "Exception: Stack Overflow (code 0xc00000fd) at address 7FFC12345678 in thread 1\r\n");
}

// Symbols of segment 1 at 0x100 and 0x200 and of segment 2 at 0x10, with source lines of
// segment 1 from 0x100.
const char* const kMapFixture = "  Address         Publics by Value\n"
                                "\n"
                                " 0001:00000100       _ZN6Engine7AppBase4InitEv 00401100 f AppBase.obj\r\n"
                                " 0001:00000200       _main 00401200 f Main.obj\n"
                                " 0002:00000010       _gTable 00402010 Data.obj\n"
                                " 0003:00000020       _nospace\n"
                                "Line numbers for .\\Main.obj(C:\\src\\Main.cpp) segment .text\n"
                                "\n"
                                "    12 0001:00000100    13 0001:00000108    14 0001:00000110    15 0001:00000120\n";

// Annotate gives an address the nearest symbol at or below it in the same segment, and under that
// the nearest source line at or below it. The two are looked up apart from each other, so each has
// its own offset.
TEST(CrashMapFile, AddressesTakeNamesAndLines)
{
    Engine::MapFileSymbols symbols;
    symbols.Parse(kMapFixture);
    // The _nospace line ends right after its name and is not counted, which is why 0003:00000030
    // below stays unnamed.
    EXPECT_EQ(symbols.SymbolCount(), 3u);
    struct Case {
        std::string report;
        std::string annotated;
    };
    const Case cases[] = {
        {"at 0001:00000100 x", "at Engine::AppBase::Init()\r\n    C:\\src\\Main.cpp line 12 +0x0 x"},
        {"at 0001:0000010A x", "at Engine::AppBase::Init()+0xA\r\n    C:\\src\\Main.cpp line 13 +0x2 x"},
        {"0001:00000204", "_main+0x4\r\n    C:\\src\\Main.cpp line 15 +0xE4"},
        {"0002:00000018\r\n", "_gTable+0x8\r\n"},
        {"0001:00000050 0003:00000030 0004:00000001", "0001:00000050 0003:00000030 0004:00000001"},
        {"Time 12:34:56 RSP:7FFC0000 abc:00000100 0001:0000010G",
            "Time 12:34:56 RSP:7FFC0000 abc:00000100 0001:0000010G"},
        {"01:00000100 short", "01:00000100 short"},
    };
    for (const Case& c : cases) {
        std::string report = c.report;
        EXPECT_EQ(symbols.Annotate(report), c.report != c.annotated) << c.report;
        EXPECT_EQ(report, c.annotated);
    }
}

// The module is read from two places: the Module line above a Logical Address, and the end of the
// line for a stack frame. The same address stands here four times and only the two of game take a
// name.
TEST(CrashMapFile, OnlyTheMapsOwnModuleIsNamed)
{
    Engine::MapFileSymbols symbols;
    symbols.Parse(kMapFixture);
    std::string report = "Module: libc.so.6\r\nLogical Address: 0001:00000200\r\n\r\n"
                         "7F00  7F10  0001:00000200 libc.so.6\r\n"
                         "5500  7F20  0001:00000200 game\r\n"
                         "Module: game\r\nLogical Address: 0001:00000200\r\n";
    EXPECT_TRUE(symbols.Annotate(report, "game"));
    EXPECT_EQ(report,
        "Module: libc.so.6\r\nLogical Address: 0001:00000200\r\n\r\n"
        "7F00  7F10  0001:00000200 libc.so.6\r\n"
        "5500  7F20  _main\r\n    C:\\src\\Main.cpp line 15 +0xE0 game\r\n"
        "Module: game\r\nLogical Address: _main\r\n    C:\\src\\Main.cpp line 15 +0xE0\r\n");
}

TEST(CrashMapFile, FirstMapFileOfTheCurrentFolder)
{
    ScratchFolder folder;
    folder.Put("game.map", kMapFixture);
    // With no path given, AnnotateFromMapFile looks for a map in the current folder, so the test
    // has to move there first. The scope is declared after the folder and ends before it.
    platform::test::CurrentFolderScope inside(folder.Path());
    std::string report = "0001:00000200";
    Engine::AnnotateFromMapFile(report);
    EXPECT_EQ(report, "_main\r\n    C:\\src\\Main.cpp line 15 +0xE0");
}

// A map of `count` symbols in three sections in shuffled order, pairs of them at one address,
// with line feeds or carriage returns and line feeds, source lines, and a last line without a
// line feed; lines longer than the longest line read, with a symbol line "_tail" at every place of
// the file that is a multiple of 4,096 past their first 4,098 characters (only their heads
// count); and a report of frame lines at addresses in and around the symbols.
struct GeneratedMap {
    std::string map;
    std::string report;

    // The seed is the count itself, so a failure comes back on the next run and the two maps of
    // 500 symbols in the test below are the same.
    explicit GeneratedMap(int count)
    {
        std::mt19937 random(static_cast<unsigned>(count));
        std::vector<std::string> lines;
        char line[160];
        for (int i = 0; i < count; ++i) {
            // i % 6 / 2 gives segments 1 to 3 and i / 6 * 48 one offset to each six symbols: i = 6
            // and 7 share 0001:00000030, 8 and 9 share 0002:00000030. Every seventh line ends in a
            // carriage return and a line feed.
            std::snprintf(line, sizeof(line), " %04X:%08X       _ZN4Game5Part%dEv%s f\n", 1 + i % 6 / 2, i / 6 * 48, i,
                i % 7 == 0 ? "\r" : "");
            lines.push_back(line);
        }
        std::shuffle(lines.begin(), lines.end(), random);
        // A long line goes into the list as its bare length with no line feed; the loop that joins
        // the lines knows it by that and expands it. The lengths sit just around 4,096 and 4,098,
        // and far beyond.
        const size_t lengths[] = {4095, 4096, 4097, 4098, 70000, 140000};
        for (size_t length : lengths)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random() % lines.size()), std::to_string(length));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2),
            "Line numbers for .\\Part.obj(C:\\src\\Part.cpp) segment .text\n\n"
            "    12 0001:00000100    13 0001:00000108    14 0001:00000110    15 0002:00000120\n"
            "   120 0001:00000400   130 0001:00000480 13000 0002:00000010     7 0003:00000000\n");
        map = "  Address         Publics by Value\n\n";
        const std::string tail = " 0002:00000000       _tail f";
        for (const std::string& text : lines) {
            if (text.back() == '\n') {
                map += text;
                continue;
            }
            const size_t start = map.size(), length = std::stoul(text);
            map += " 0001:00000004       _head x ";
            map.resize(start + length, 'y');
            // Rounds up to the first multiple of 4,096 that is at least 4,098 characters into the
            // line: a line starting at 100 gets its first tail at 8,192. The condition keeps each
            // tail whole within the line, so lines of up to 4,098 characters get none.
            for (size_t at = (start + 4098 + 4095) / 4096 * 4096; at + tail.size() <= start + length; at += 4096)
                map.replace(at, tail.size(), tail);
            map += '\n';
        }
        map += " 0003:7FFFFFF0       _last";
        for (int i = 0; i < 400; ++i) {
            // The generated offsets end near count * 8, so the 64 more lets some addresses fall
            // beyond the last of them. Segment 4 has no symbols, and its addresses must stay as
            // they are.
            std::snprintf(line, sizeof(line), "55E0  7FFC  %04X:%08X game\r\n", static_cast<unsigned>(1 + random() % 4),
                static_cast<unsigned>(random() % (static_cast<unsigned>(count) * 8 + 64)));
            report += line;
        }
        // 0003:7FFFFFFF is 0xF past _last, the symbol on the line without a line feed. The joined
        // addresses test where an address starts and ends.
        report += "0003:7FFFFFFF 0002:00000000 0001:0001:00000104 0002:00000018:00000020\r\n";
    }
};

// The table built by Parse is the yardstick: AnnotateFromMapFile, given the same map as a file,
// has to produce the same text byte for byte.
TEST(CrashMapFile, ReadingTheMapOnceNamesAsTheWholeTable)
{
    ScratchFolder folder;
    std::vector<std::pair<std::string, std::string>> cases = {
        {kMapFixture,
            "at 0001:00000100 x 0001:0000010A 0001:00000204 0002:00000018\r\n0001:00000050 0003:00000030 "
            "0004:00000001 0001:00000200:00000100 0001:0000010G 01:00000100 0001:00000100"},
        {kMapFixture, "nothing to name here: 12:34:56"},
        {"", "0001:00000100"},
    };
    for (int count : {3, 500, 20000}) {
        const GeneratedMap generated(count);
        cases.emplace_back(generated.map, generated.report);
    }
    for (const auto& [map, report] : cases) {
        Engine::MapFileSymbols table;
        table.Parse(map);
        std::string expected = report;
        const bool changed = table.Annotate(expected);
        folder.Put("game.map", map);
        std::string annotated = report;
        Engine::AnnotateFromMapFile(annotated, folder / "game.map");
        EXPECT_EQ(annotated, expected) << report.substr(0, 80);
        EXPECT_EQ(changed, annotated != report);
    }
    // The long lines' tails name nothing; their heads do.
    const GeneratedMap generated(500);
    // 0002:00000000 is the address of the _tail lines, and 0001:00000004 that of the _head lines.
    // If the rest of a long line were read as a line of its own, _tail could turn up.
    std::string report = "0002:00000000 0001:00000004";
    folder.Put("game.map", generated.map);
    Engine::AnnotateFromMapFile(report, folder / "game.map");
    EXPECT_EQ(report.find("_tail"), std::string::npos);
    EXPECT_NE(report.find("_head"), std::string::npos);
    // Without the map the report stays as it is.
    report = "0001:00000100";
    Engine::AnnotateFromMapFile(report, folder / "missing.map");
    EXPECT_EQ(report, "0001:00000100");
}

// Runs the reporter inside the test program: windows take their answers from a script and message
// boxes from a headless sink. Both are shared by the whole process, so they are cleared before and
// after each test.
class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetScriptedReporterWindows().Clear();
        platform::GetHeadlessMessageBoxSink().Clear();
        // The options name no report file, and the reporter finds crash.txt in the current folder;
        // hence the move into mFolder.
        mInside = std::make_unique<platform::test::CurrentFolderScope>(mFolder.Path());
        mFolder.Put("crash.txt", "Exception: Access Violation (code 0xc0000005) at address 1234\r\nLine two\r\n");
        mOptions.errorTitle = "Exception at 0001:00000100";
        mOptions.productName = "Probe";
        mOptions.productVersion = "1.0";
    }
    void TearDown() override
    {
        mInside.reset();
        GetScriptedReporterWindows().Clear();
        platform::GetHeadlessMessageBoxSink().Clear();
    }

    ScratchFolder mFolder;
    std::unique_ptr<platform::test::CurrentFolderScope> mInside;
    Engine::CrashReporterOptions mOptions;
};

TEST_F(CrashReporterTest, WithoutHostOnlyCloseNowAndTheClipboardHoldsTheFile)
{
    platform::GetClipboard().SetText(L"");
    EXPECT_EQ(Engine::RunCrashReporter(mOptions), Engine::HTTPTransfer::ResultIdle);
    const auto shown = GetScriptedReporterWindows().Shown();
    ASSERT_EQ(shown.size(), 1u); // the close box ended it
    const platform::crash::WindowSpec& window = shown[0];
    EXPECT_EQ(window.className, "SEHWindow");
    EXPECT_EQ(window.title, L"Fatal Error!");
    EXPECT_EQ(std::make_tuple(window.x, window.y, window.width, window.height), std::make_tuple(64, 64, 400, 300));
    ASSERT_EQ(window.controls.size(), 3u);
    EXPECT_EQ(window.controls[0].text, L"An unexpected error has occured!");
    EXPECT_EQ(window.controls[1].text, platform::Cp1251ToWide(TestSupport::ReadFileBytes(mFolder / "crash.txt")));
    const platform::crash::WindowControl& close = window.controls[2];
    EXPECT_EQ(close.text, L"Close Now");
    // The one button spans the 400-wide window less a margin of 8 on each side, 384, and ends at
    // 268 + 24 = 292, 8 above the bottom.
    EXPECT_EQ(std::make_tuple(close.x, close.y, close.width, close.height), std::make_tuple(8, 268, 384, 24));
    EXPECT_EQ(
        platform::WideToCp1251(platform::GetClipboard().GetText()), TestSupport::ReadFileBytes(mFolder / "crash.txt"));
}

TEST_F(CrashReporterTest, ButtonsWithHostAndWithoutApplication)
{
    mOptions.reportHost = "127.0.0.1:9";
    auto buttons = [this] {
        std::vector<std::tuple<std::wstring, int, int, bool>> out;
        for (const auto& control : Engine::CrashWindowSpec(mOptions, "r").controls) {
            if (control.kind == "BUTTON")
                out.emplace_back(control.text, control.x, control.width, control.enabled);
        }
        return out;
    };
    using Row = std::tuple<std::wstring, int, int, bool>;
    // Two buttons of 188 with gaps of 8: 8 + 188 + 8 = 204, and 204 + 188 + 8 = 400. Without an
    // application Send Report stays but is disabled; without allowSubmit it goes, and Close Now
    // takes the full 384.
    EXPECT_EQ(buttons(), (std::vector<Row>{{L"Send Report", 8, 188, true}, {L"Close Now", 204, 188, true}}));
    mOptions.hasApplication = false;
    EXPECT_EQ(buttons(), (std::vector<Row>{{L"Send Report", 8, 188, false}, {L"Close Now", 204, 188, true}}));
    mOptions.allowSubmit = false;
    EXPECT_EQ(buttons(), (std::vector<Row>{{L"Close Now", 8, 384, true}}));

    const platform::crash::WindowSpec details = Engine::SubmitInfoWindowSpec(mOptions);
    EXPECT_EQ(details.className, "SubmitInfoWindow");
    EXPECT_EQ(details.title, L"Error Details");
    EXPECT_EQ(std::make_tuple(details.x, details.y), std::make_tuple(80, 80));
    EXPECT_TRUE(details.controls[1].editable);
    EXPECT_FALSE(details.controls[2].enabled); // "Continue" without an application
    const platform::crash::WindowSpec progress = Engine::ProgressWindowSpec();
    EXPECT_EQ(progress.className, "SEHProgressWindow");
    EXPECT_EQ(std::make_tuple(progress.width, progress.height), std::make_tuple(240, 64));
}

// Nothing listens on the closed port, so each attempt fails and asks. Retry is answered first and
// Cancel second, so two boxes prove that a second attempt was made.
TEST_F(CrashReporterTest, FailedUploadAsksAndRetrySendsAgain)
{
    const int closed = TestSupport::LoopbackServer::ClosedPort();
    mOptions.reportHost = "127.0.0.1:" + std::to_string(closed);
    GetScriptedReporterWindows().Script(WindowAnswer{L"Send Report", ""});
    GetScriptedReporterWindows().Script(WindowAnswer{L"Continue", "my words"});
    platform::GetHeadlessMessageBoxSink().Script(platform::IdRetry);
    platform::GetHeadlessMessageBoxSink().Script(platform::IdCancel);
    EXPECT_EQ(Engine::RunCrashReporter(mOptions), Engine::HTTPTransfer::ResultIdle); // reset after the failure
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, L"Connection Failed");
    EXPECT_EQ(boxes[0].text, L"Failed to connect to server.");
    EXPECT_EQ(boxes[0].buttons, platform::MessageButtons::RetryCancel);
    const auto shown = GetScriptedReporterWindows().Shown();
    // The report, the details and one progress window: the retry opens no second one.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].className, "SEHProgressWindow");
}

// The clipboard keeps the bare address while the file gets the names, so the reporter has to copy
// the text as it was before annotation.
TEST_F(CrashReporterTest, MapFileNamesRewriteTheFileButNotTheClipboard)
{
    mFolder.Put("crash.txt", "Logical Address: 0001:00000204\r\n");
    mFolder.Put("program.map", kMapFixture);
    mOptions.showWindow = false;
    Engine::RunCrashReporter(mOptions);
    EXPECT_EQ(TestSupport::ReadFileBytes(mFolder / "crash.txt"),
        "Logical Address: _main+0x4\r\n    C:\\src\\Main.cpp line 15 +0xE4\r\n");
    EXPECT_EQ(platform::GetClipboard().GetText(), L"Logical Address: 0001:00000204\r\n");
}

// Arguments come as a name followed by its value, and an unknown name is passed over. In --fields
// each line splits at its first equals sign, so player keeps Ann=B, and a line without one,
// broken, is dropped.
TEST(CrashReporterArguments, EveryValueTheHandlerPasses)
{
    const Engine::CrashReporterOptions options
        = Engine::ParseCrashReporterArguments({"--title", "Exception at 0001:00000010", "--report", "crash.txt",
            "--demo", "/tmp/a.dmo", "--has-demo", "1", "--host", "127.0.0.1:80", "--show-window", "0", "--allow-submit",
            "0", "--product", "Probe", "--version", "1.0", "--backend", "sdl", "--application", "0", "--clipboard", "0",
            "--fields", "level=3\nplayer=Ann=B\nbroken\n", "--unknown", "x"});
    EXPECT_EQ(options.errorTitle, "Exception at 0001:00000010");
    EXPECT_EQ(options.demoPath, "/tmp/a.dmo");
    EXPECT_TRUE(options.hasDemo);
    EXPECT_EQ(options.reportHost, "127.0.0.1:80");
    EXPECT_FALSE(options.showWindow);
    EXPECT_FALSE(options.allowSubmit);
    EXPECT_EQ(options.productName + " " + options.productVersion, "Probe 1.0");
    EXPECT_EQ(options.backend, "sdl");
    EXPECT_FALSE(options.hasApplication);
    EXPECT_FALSE(options.clipboard);
    EXPECT_EQ(options.extraFields, (std::map<std::string, std::string>{{"level", "3"}, {"player", "Ann=B"}}));
}

TEST(CrashUpload, RequestBytesForFixedInputs)
{
    ScratchFolder folder;
    // The length is given because the bytes hold a zero, where a plain C string would end.
    folder.Put("engine.dmo", std::string("\x78\xEF\xBE\x42\0\x01", 6));
    Engine::CrashUpload upload;
    upload.reportHost = "reports.example:8080";
    upload.productName = "Probe";
    upload.productVersion = "1.0";
    upload.userText = "it broke";
    upload.errorTitle = "Exception at 0002:00001234";
    upload.errorText = "Exception: Access Violation (code 0xc0000005) at address 1234\r\n";
    upload.hasDemo = true;
    upload.demoFileName = folder / "engine.dmo";
    upload.extraFields = {{"zeta", "last"}, {"alpha", "first"}};
    const std::string golden = std::string(BRAKKEN_TEST_DATA) + "/engine/app/crash-upload.golden";
    const std::string request = Engine::BuildCrashReportRequest(upload);
    // With the variable set the golden file is written first and the comparison then reads it
    // back, so such a run records the request instead of checking it.
    if (std::getenv("BRAKKEN_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << request;
    EXPECT_EQ(request, TestSupport::ReadFileBytes(golden));
}

} // namespace
