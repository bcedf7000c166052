/*
 * Follows an error from its text to the user. Exception and ErrorInfo build the message,
 * trace_throw notes the place and logs the class, place and text, and report_error shows a box
 * that can quote the latest log lines. No real box opens: the headless sink gives the scripted
 * answers and keeps each request for inspection, so an answer has to be scripted before the call
 * that asks for it. The sink, the log and the break-on-throw switch are shared by the whole
 * process, so the tests clear or reset what they use.
 */
#include "library/Exception.h"

#include "OwnLog.h"
#include "TestFolder.h"
#include "library/Assertion.h"
#include "library/ErrorInfo.h"
#include "library/Logger.h"
#include "library/ReportError.h"
#include "library/ThrowPoint.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

std::string render(const tovak::ErrorInfo& info, size_t size = 4096)
{
    // text() gets the full size, terminator included, and returns the length without it, so
    // cutting the string to n drops the unused zeros.
    std::string out(size, '\0');
    size_t n = info.text(out.data(), size);
    out.resize(n);
    return out;
}

TEST(Exception, MessageIsTheTextOrTheClassName)
{
    EXPECT_STREQ(tovak::Exception().what(), "class tovak::Exception");
    EXPECT_STREQ(tovak::Exception("").what(), "class tovak::Exception");
    EXPECT_STREQ(tovak::Exception("broken").what(), "broken");
    // Longer than a message may be: of the 3000 characters the first 2047 are kept, and a copy of
    // the exception carries the same cut text.
    std::string longText(3000, 'x');
    tovak::Exception cut(longText.c_str());
    EXPECT_EQ(std::string(cut.what()), longText.substr(0, 2047));
    tovak::Exception copy(cut);
    EXPECT_EQ(std::string(copy.what()).size(), 2047u);
    try {
        // Caught below as std::exception, so code that knows nothing of the library's own classes
        // still gets the message.
        tovak::throw_exception("NOT IMPLEMENTED");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
}

TEST(ErrorInfo, ChainsRenderCauseFirstThenContext)
{
    // An info renders its own text, then its cause, then its context in brackets. outer has no
    // text of its own, so the cause comes first: "i/o error", then " ('save.dat')".
    tovak::TextualErrorInfo cause("i/o error");
    tovak::ErrorInfo outer("save.dat", &cause);
    EXPECT_EQ(render(outer), "i/o error ('save.dat')");
    EXPECT_STREQ(tovak::Exception(outer).what(), "i/o error ('save.dat')");

    // Code 2 is ENOENT, and its text comes from the system.
    tovak::SystemErrorInfo missing(2, "profiles.dat");
    EXPECT_EQ(render(missing), "No such file or directory ('profiles.dat')");
    tovak::SystemErrorInfo unknown(999999);
    tovak::ErrorInfo around("x", &unknown);
    EXPECT_EQ(render(around), " ('x')") << "a code without text renders nothing of its own";

    tovak::TextualErrorInfo top("top", "ctx", &outer);
    // No separator is put between an info's text and its cause, so "top" runs straight into "i/o
    // error".
    EXPECT_EQ(render(top), "topi/o error ('save.dat') ('ctx')");
    // Six bytes leave room for five characters and the terminator.
    EXPECT_EQ(render(top, 6), "topi/");
    EXPECT_EQ(outer.text(nullptr, 10), 0u);
    // Preset to 'z' so that the terminator can be seen arriving: a buffer of one byte takes no
    // text but is still ended properly.
    char one[1] = {'z'};
    EXPECT_EQ(outer.text(one, 1), 0u);
    EXPECT_EQ(one[0], '\0');
}

TEST(TraceThrow, RecordsThePlaceAndLogsTheException)
{
    try {
        tovak::throw_runtime_error("src/gears/Settings.cpp", 42, "tovak::gears::load", "Coldnot load: gears.xml");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Coldnot load: gears.xml");
    }
    // Read before the next trace_throw call, so the place can only be that of the exception just
    // caught.
    tovak::ThrowPoint last = tovak::last_throw_point();
    EXPECT_STREQ(last.file, "src/gears/Settings.cpp");
    EXPECT_EQ(last.line, 42);
    EXPECT_STREQ(last.function, "tovak::gears::load");

    // Called directly, trace_throw logs the exception but does not throw it. With break-on-throw
    // off it answers false.
    EXPECT_FALSE(tovak::trace_throw(tovak::ThrowPoint{"f.cpp", 7, "fn"}, std::domain_error("bad value")));
    std::string log = TestSupport::OwnLogText();
    // The class name goes on the record's first line; the place and the message follow on lines of
    // their own, indented to stay under it.
    EXPECT_NE(log.find("[exception] error: class std::runtime_error\n"
                       "                       src/gears/Settings.cpp(42) : tovak::gears::load : \n"
                       "                       Coldnot load: gears.xml\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("class std::domain_error\n"), std::string::npos);

    std::ostringstream place;
    place << tovak::ThrowPoint{"", 3, nullptr} << "|" << tovak::ThrowPoint{nullptr, 0, "f"};
    // Without a file the line number is left out too, even a 3, and a function is printed alone
    // with its colon.
    EXPECT_EQ(place.str(), "|f : ");
}

class ReportErrorTest : public ::testing::Test {
protected:
    // The sink lives as long as the process, so boxes shown by earlier tests would upset the
    // counts below.
    ReportErrorTest() { platform::GetHeadlessMessageBoxSink().Clear(); }
    platform::MessageBoxSink& sink() { return platform::GetHeadlessMessageBoxSink(); }
};

TEST_F(ReportErrorTest, ResponsesChooseButtonsAndAnswers)
{
    struct Case {
        int responses;
        int answer; // scripted button
        platform::MessageButtons buttons;
        int result;
    };
    // The responses are a set of bits and the result is the one chosen: 1 for abort or cancel, 2
    // for retry, 4 for ignore. Only 3 and 7 have a matching set of buttons. The others, 5
    // included, show a plain Ok box, whose answer is 0.
    const Case cases[] = {
        {0, platform::IdOk, platform::MessageButtons::Ok, 0},
        {1, platform::IdOk, platform::MessageButtons::Ok, 0},
        {3, platform::IdRetry, platform::MessageButtons::RetryCancel, 2},
        {3, platform::IdCancel, platform::MessageButtons::RetryCancel, 1},
        {7, platform::IdIgnore, platform::MessageButtons::AbortRetryIgnore, 4},
        {7, platform::IdAbort, platform::MessageButtons::AbortRetryIgnore, 1},
        {5, platform::IdOk, platform::MessageButtons::Ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.responses);
        // Cleared for each row, so that exactly one box is there to be checked.
        sink().Clear();
        sink().Script(c.answer);
        EXPECT_EQ(tovak::report_error("text", "caption", c.responses), c.result);
        ASSERT_EQ(sink().Shown().size(), 1u);
        EXPECT_EQ(sink().Shown()[0].buttons, c.buttons);
        EXPECT_EQ(sink().Shown()[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(sink().Shown()[0].caption, L"caption");
    }
}

TEST_F(ReportErrorTest, BoxShowsTheLastNineLogLines)
{
    for (int i = 1; i <= 20; ++i)
        tovak::info_log << "entry " << i << std::endl;
    // Made but not thrown, so no exception record gets in between the entries and the box.
    std::runtime_error error("Can't load resources");
    tovak::report_error(error);
    ASSERT_EQ(sink().Shown().size(), 1u);
    const platform::MessageBoxRequest& box = sink().Shown()[0];
    EXPECT_EQ(box.caption, L"class std::runtime_error");
    std::string text = platform::WideToCp1251(box.text);
    std::string expected = "Can't load resources\n\nRecent log entries (\"library_tests.log\"):\n";
    // Nine lines out of twenty are those from 12 to 20.
    for (int i = 12; i <= 20; ++i)
        expected += "[] entry " + std::to_string(i) + "\n";
    expected += "\n";
    EXPECT_EQ(text, expected);
}

TEST_F(ReportErrorTest, BreakOnThrowShowsTheAssertionDialog)
{
    // While this is on, a traced throw asks through the assertion dialog: Ignore gives false and
    // Retry gives true, which tells the caller to break.
    tovak::set_break_on_throw(true);
    sink().Script(platform::IdIgnore);
    EXPECT_FALSE(tovak::trace_throw(tovak::ThrowPoint{"Gears.cpp", 12, "tovak::gears::Gears::create"},
        std::runtime_error("Could not load image: gear.png")));
    sink().Script(platform::IdRetry);
    EXPECT_TRUE(tovak::trace_throw(tovak::ThrowPoint{nullptr, 0, nullptr}, std::logic_error("x")));
    // Switched off before the first ASSERT, which would leave the test on failure and let later
    // throws open dialogs. The EXPECT checks above go on even when they fail.
    tovak::set_break_on_throw(false);
    ASSERT_EQ(sink().Shown().size(), 2u);
    const platform::MessageBoxRequest& box = sink().Shown()[0];
    EXPECT_EQ(box.caption, L"Assertion failed!");
    EXPECT_EQ(box.buttons, platform::MessageButtons::AbortRetryIgnore);
    std::string text = platform::WideToCp1251(box.text);
    EXPECT_EQ(text.rfind("Could not load image: gear.png\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("File:     Gears.cpp\nLine:     12\nFunction: tovak::gears::Gears::create\n\n"
                        "Press 'Abort'  to stop program execution\n"),
        std::string::npos)
        << text;
    EXPECT_TRUE(tovak::handle_assertion_result(0));
    EXPECT_FALSE(tovak::handle_assertion_result(1));
}

TEST(RecentLogLines, LongLinesAreCutAndReadingGoesOn)
{
    TestFolder folder;
    write_file(folder / "short.log", "one\ntwo\n\nthree");
    // The blank line is dropped, and the last line gets the line end it lacks in the file.
    EXPECT_EQ(tovak::recent_log_lines((folder / "short.log").c_str()), "one\ntwo\nthree\n");
    const std::string long_line(1000, 'L');
    write_file(folder / "long.log", long_line + "\nafter\n");
    // Of the 1000 characters 258 are kept; the rest is skipped up to the line end, so "after" is
    // still read as a line of its own.
    EXPECT_EQ(tovak::recent_log_lines((folder / "long.log").c_str()), long_line.substr(0, 258) + "\nafter\n");
    EXPECT_EQ(tovak::recent_log_lines((folder / "missing.log").c_str()), "");
}

} // namespace
