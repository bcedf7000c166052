/*
 * Exercises the logging library from the text of its level settings to the bytes in the log file.
 * The settings tests feed text through apply_config and question the registry; the file tests
 * write through loggers to the fixture's stream, which they reach by a global pointer, and compare
 * the whole file. Levels, that pointer and the debug sink are shared by the process, so the
 * fixture, the settings tests and DebugCapture put them back when done.
 */
#include "OwnLog.h"
#include "TestFolder.h"
#include "library/LogConfig.h"
#include "library/LogLevels.h"
#include "library/LogStream.h"
#include "library/Logger.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

tovak::LogStream* g_test_stream = nullptr;
// The fixture's loggers are given this function instead of a stream, so they find the stream
// through the pointer. Outside a LogFileTest it answers null.
tovak::LogStream* test_stream() { return g_test_stream; }

void apply_config(const std::string& text)
{
    // Settings change the levels already in force, so each text must start from the defaults or
    // results would leak from one case to the next.
    tovak::LogLevelsRegistry::reset_all();
    std::stringbuf source(text);
    tovak::read_log_config(source);
}

// Captures the debug output channel while it lives.
class DebugCapture {
public:
    DebugCapture() { platform::SetDebugSink(&DebugCapture::sink, this); }
    ~DebugCapture() { platform::SetDebugSink(nullptr, nullptr); }
    std::string text;

private:
    // Static because the sink is a plain function; the object comes back through the second
    // argument, which is why the destructor must unhook it.
    static void sink(std::string_view text, void* self) { static_cast<DebugCapture*>(self)->text += text; }
};

// A log file in a temporary folder, with the levels back to "everything passes" afterwards.
class LogFileTest : public ::testing::Test {
protected:
    // The stream uses the buffer and the folder's path, so both members must be declared before
    // it. Destruction runs the other way and ends the stream first.
    LogFileTest() : m_stream(m_buffer, (m_folder / "test.log").c_str(), tovak::mode_trunc)
    {
        tovak::LogLevelsRegistry::reset_all();
        g_test_stream = &m_stream;
    }
    ~LogFileTest() override
    {
        // Members are destroyed after this body, so the pointer is cleared while the stream still
        // exists.
        g_test_stream = nullptr;
        tovak::LogLevelsRegistry::reset_all();
    }
    std::string log()
    {
        // Text may still wait in the buffer; without the flush the file could be read too early.
        m_stream.flush();
        return read_file(m_folder / "test.log");
    }

    TestFolder m_folder;
    tovak::LogFileBuf m_buffer;
    tovak::LogStream m_stream;
};

TEST(LogConfig, ValuesAndSectionsSetTheThresholds)
{
    struct Check {
        const char* logger;
        int kind;
        int level;
        bool on;
    };
    struct Case {
        const char* ini;
        std::vector<Check> checks;
    };
    using tovak::log_kind_error;
    using tovak::log_kind_info;
    using tovak::log_kind_warning;
    // Sections apply in order: "[*] -*" before "[Cfg.X] =3" leaves Cfg.X open up to level 3, but
    // after it closes Cfg.X again. "-3" turns off level 3 and above, so 2 passes and 3 does not;
    // "+5" after "-*" lets 0 to 5 through. "[!]" sets the global levels that apply to every
    // logger. A kind stays in force across a comment and a line end, as in the "warning" case.
    const Case cases[] = {
        {"", {{"Cfg.X", log_kind_info, 1000, true}}},
        {"[*] -*\n[Cfg.X] =3",
            {{"Cfg.X", log_kind_error, 3, true}, {"Cfg.X", log_kind_info, 3, true}, {"Cfg.X", log_kind_info, 4, false},
                {"Cfg.Y", log_kind_error, 0, false}}},
        {"[Cfg.X] =3\n[*] -*", {{"Cfg.X", log_kind_error, 0, false}}},
        {"[!] info -3",
            {{"Cfg.X", log_kind_info, 2, true}, {"Cfg.X", log_kind_info, 3, false},
                {"Cfg.Y", log_kind_error, 1000, true}}},
        {"[Cfg.X] error 3", {{"Cfg.X", log_kind_error, 1000, true}}},
        {"[*] -*\n[Cfg.X] error = 3",
            {{"Cfg.X", log_kind_error, 3, true}, {"Cfg.X", log_kind_error, 4, false},
                {"Cfg.X", log_kind_warning, 0, false}}},
        {"[Cfg.X] error = 3", {{"Cfg.X", log_kind_error, 1000, true}}},
        {"[Cfg.X] warning -3", {{"Cfg.X", log_kind_warning, 2, true}, {"Cfg.X", log_kind_warning, 3, false}}},
        {"[Cfg.X] info=0", {{"Cfg.X", log_kind_info, 0, true}, {"Cfg.X", log_kind_info, 1, false}}},
        {"[Cfg.X] =\n", {{"Cfg.X", log_kind_error, 0, true}, {"Cfg.X", log_kind_error, 1, false}}},
        {"[Cfg.X] info - [Cfg.Y]", {{"Cfg.X", log_kind_info, 0, false}, {"Cfg.X", log_kind_error, 0, true}}},
        {"[Cfg.X] info -", {{"Cfg.X", log_kind_info, 1000, true}}},
        {"[*] -*\n[Cfg.X] +5", {{"Cfg.X", log_kind_info, 5, true}, {"Cfg.X", log_kind_info, 6, false}}},
        {"[Cfg.X] warning // comment\n -*", {{"Cfg.X", log_kind_warning, 0, false}, {"Cfg.X", log_kind_info, 0, true}}},
        {"; [Cfg.X] -*\n# directive [Cfg.X] -*\n", {{"Cfg.X", log_kind_error, 0, true}}},
        {"[\"Cfg.X\"] -*", {{"Cfg.X", log_kind_error, 0, false}}},
        {"[Cfg\\.Q\\]] -*\n", {{"Cfg.Q]", log_kind_error, 0, false}, {"Cfg.X", log_kind_error, 0, true}}},
        {"[Cfg.X] info -* error -*",
            {{"Cfg.X", log_kind_info, 0, false}, {"Cfg.X", log_kind_error, 0, false},
                {"Cfg.X", log_kind_warning, 0, true}}},
        {"[Cfg.X] info /x -*", {{"Cfg.X", log_kind_info, 0, false}, {"Cfg.X", log_kind_error, 0, false}}},
    };
    tovak::Logger x("Cfg.X", 4);
    for (const Case& c : cases) {
        apply_config(c.ini);
        for (const Check& check : c.checks) {
            SCOPED_TRACE(std::string(c.ini) + " / " + check.logger);
            // A name without a set of its own falls back to the default levels, as Cfg.Y does when
            // only "[*]" and Cfg.X are set.
            const tovak::LogLevels* own = tovak::LogLevelsRegistry::find(check.logger);
            const tovak::LogLevels& set = own ? *own : tovak::LogLevelsRegistry::default_levels();
            // A record must pass both sets, so a kind closed by "[!]" stays closed whatever the
            // logger's own set allows.
            bool on = tovak::LogLevelsRegistry::global_levels().passes(check.kind, check.level)
                && set.passes(check.kind, check.level);
            EXPECT_EQ(on, check.on) << "kind " << check.kind << " level " << check.level;
        }
    }
    tovak::LogLevelsRegistry::reset_all();
}

TEST(LogConfig, SignFollowedByEqualsIsSkippedWithOneNotice)
{
    DebugCapture debug;
    // The two bad values for Cfg.S surround a good one for Cfg.T, which shows that reading goes on
    // after a skipped value.
    apply_config("[Cfg.S] -= 3\n[Cfg.T] -*\n[Cfg.S] += 1");
    EXPECT_NE(debug.text.find("sign directly followed by \"=\""), std::string::npos);
    // The first and last place of the phrase are the same only when it occurs once, although two
    // values were skipped.
    EXPECT_EQ(debug.text.find("sign directly"), debug.text.rfind("sign directly")) << "said once";
    EXPECT_TRUE(tovak::LogLevelsRegistry::find("Cfg.S")->passes(tovak::log_kind_error, 1000));
    EXPECT_FALSE(tovak::LogLevelsRegistry::find("Cfg.T")->passes(tovak::log_kind_error, 0));
    tovak::LogLevelsRegistry::reset_all();
}

TEST_F(LogFileTest, LevelFileLeavesOnlyTheLoggerItTurnsOn)
{
    write_file(m_folder / "game.log.ini", "[*] -*\n[Core.Profiles] info +*\n");
    // Both loggers exist before the settings are loaded, so the new levels must reach loggers
    // already made.
    tovak::Logger profiles("Core.Profiles", tovak::Logger::info, 0, test_stream);
    tovak::Logger other("Core.Other", tovak::Logger::info, 0, test_stream);
    ASSERT_TRUE(tovak::reload_log_config((m_folder / "game.log.ini").c_str()));
    profiles << "text" << std::endl;
    other << "hidden" << std::endl;
    EXPECT_EQ(log(), "[Core.Profiles] text\n");
    tovak::reset_log_config();
}

TEST_F(LogFileTest, HeadsIndentContinuationLinesAndErrorsReachTheDebugOutput)
{
    DebugCapture debug;
    tovak::Logger profiles("Core.Profiles", tovak::Logger::info, 0, test_stream);
    tovak::Logger errors("Core.Profiles", tovak::Logger::error, 0, test_stream);
    tovak::Logger warnings("tovak.io", tovak::Logger::warning, 0, test_stream);
    tovak::Logger unnamed(test_stream, tovak::Logger::error, 0);
    profiles << "first\nsecond" << std::endl;
    errors << "boom" << std::endl;
    warnings << "careful" << std::endl;
    unnamed << "bare" << std::endl;
    // The continuation line is indented by the width of "[Core.Profiles] ", 16 characters, so the
    // text lines up. Info records carry no kind word, while errors and warnings do; a logger
    // without a name gets empty brackets.
    EXPECT_EQ(log(),
        "[Core.Profiles] first\n"
        "                second\n"
        "[Core.Profiles] error: boom\n"
        "[tovak.io] warning: careful\n"
        "[] error: bare\n");
    // The two info lines are absent: errors and warnings alone are copied to the debug output.
    EXPECT_EQ(debug.text, "[Core.Profiles] error: boom\n[tovak.io] warning: careful\n[] error: bare\n");
}

TEST_F(LogFileTest, TheFileIsUtf8WithSlashesWhateverTheProgramsTextHolds)
{
    DebugCapture debug;
    tovak::Logger levels("Campaign", tovak::Logger::info, 0, test_stream);
    tovak::Logger errors("Core.Stats", tovak::Logger::error, 0, test_stream);
    // "Passed levels:" and a level passed, in the program's Windows-1251.
    levels << "\xcf\xf0\xee\xe9\xe4\xe5\xed\xed\xfb\xe5 \xf3\xf0\xee\xe2\xed\xe8:\n\t\xd3\xf0\xee\xe2\xe5\xed\xfc 1.0.2"
           << std::endl;
    // The backslashes become slashes in both outputs, but only the file gets UTF-8.
    errors << "Cannot read C:\\Users\\\xc8\xe2\xe0\xed\\saves\\stats.dat" << std::endl;
    EXPECT_EQ(log(),
        "[Campaign] \u041f\u0440\u043e\u0439\u0434\u0435\u043d\u043d\u044b\u0435 "
        "\u0443\u0440\u043e\u0432\u043d\u0438:\n"
        "           \t\u0423\u0440\u043e\u0432\u0435\u043d\u044c 1.0.2\n"
        "[Core.Stats] error: Cannot read C:/Users/\u0418\u0432\u0430\u043d/saves/stats.dat\n");
    // The debug output takes the program's text and converts it itself.
    EXPECT_EQ(debug.text, "[Core.Stats] error: Cannot read C:/Users/\xc8\xe2\xe0\xed/saves/stats.dat\n");
}

TEST_F(LogFileTest, ARecordLongerThanTheBufferIsConvertedWhole)
{
    tovak::Logger logger("Long", tovak::Logger::info, 0, test_stream);
    // Each letter is one byte here and two in UTF-8, so 20000 bytes grow to 40000 in the file.
    // Conversion in pieces must not drop or split a letter.
    const std::string letters(20000, '\xe6'); // Cyrillic small zhe
    logger << letters << std::endl;
    std::string expected = "[Long] ";
    for (size_t i = 0; i < letters.size(); ++i)
        expected += "\u0436";
    EXPECT_EQ(log(), expected + "\n");
}

TEST_F(LogFileTest, RecordsOfOneLoggerShareAHeadUntilAnotherLoggerWrites)
{
    tovak::Logger a("Log.A", tovak::Logger::info, 0, test_stream);
    tovak::Logger b("Log.B", tovak::Logger::info, 0, test_stream);
    // No line end follows, so the next record of the same logger goes on without a head and gives
    // "onetwo".
    a << "one";
    a << "two" << std::endl;
    a << "three";
    // The line of the first logger is still open; the second one adds its head in the middle of it
    // and starts no new line.
    b << "four" << std::endl;
    EXPECT_EQ(log(), "[Log.A] onetwo\n[Log.A] three[Log.B] four\n");
}

TEST_F(LogFileTest, LevelsOfRecordsAndRecordAs)
{
    tovak::Logger info("Log.Levels", tovak::Logger::info, 0, test_stream);
    // "info -5" stops level 5 and lets level 4 pass.
    apply_config("[Log.Levels] info -5\n[UndoBug] -*");
    info.record(5) << "level five" << std::endl;
    info.record(4) << "level four" << std::endl;
    // The levels of the given name decide, not those of the logger: UndoBug is closed, so even
    // level 0 is dropped.
    info.record_as("UndoBug", 0) << "undo" << std::endl;
    // A name without a set uses the default levels, which are open, and the head shows the given
    // name.
    info.record_as("Unknown.Name", 9) << "as other" << std::endl;
    EXPECT_EQ(log(), "[Log.Levels] level four\n[Unknown.Name] as other\n");
    EXPECT_EQ(tovak::LogLevelsRegistry::find("Unknown.Name"), nullptr) << "record_as makes no set";
}

TEST(LogFileBuf, WithoutAFileNameNothingIsAccepted)
{
    tovak::LogFileBuf buffer;
    // No file name was given to the stream, so the first write has nowhere to go and marks the
    // stream bad.
    tovak::LogStream stream(buffer);
    stream << "dropped";
    EXPECT_TRUE(stream.bad());
    tovak::Logger logger(stream, tovak::Logger::info, 0);
    logger << "also dropped" << std::endl; // writes nothing and does not fail
}

TEST(LogFileBuf, PreviousLogIsKeptAndPendingTextIsWrittenAtTheEnd)
{
    TestFolder folder;
    write_file(folder / "run.log", "previous run\n");
    {
        tovak::LogFileBuf buffer;
        // Opening for truncation moves the existing log to run.prev.log first, so one earlier run
        // survives.
        tovak::LogStream stream(buffer, (folder / "run.log").c_str(), tovak::mode_trunc);
        tovak::Logger logger(stream, tovak::Logger::info, 0);
        // No flush and no line end: the text reaches the file only when the stream and buffer are
        // destroyed at the end of the block, before the file is read.
        logger << "unfinished";
    }
    EXPECT_EQ(read_file(folder / "run.prev.log"), "previous run\n");
    EXPECT_EQ(read_file(folder / "run.log"), "[] unfinished");
}

TEST(LogStream, ProgramLogFilesAreNamedAfterTheProgram)
{
    // The name follows the test program, so renaming that program means changing these strings
    // too.
    EXPECT_STREQ(tovak::log_file_name(), "library_tests.log");
    EXPECT_STREQ(tovak::log_config_file_name(), "library_tests.log.ini");
    tovak::warning_log << "global warning" << std::endl;
    EXPECT_STREQ(tovak::LogRecord::file_name(tovak::warning_log), "library_tests.log");
    std::string text = TestSupport::OwnLogText();
    // The log holds output of other tests in the same run as well, so the line is searched for,
    // not compared with the whole.
    EXPECT_NE(text.find("[] warning: global warning\n"), std::string::npos);
}

} // namespace
