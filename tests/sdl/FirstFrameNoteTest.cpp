/*
 * Checks the note that NoteFirstFrame() sends through a pipe whose descriptor number stands in an
 * environment variable. The fixture opens a fresh pipe for each test; a test sets the variable,
 * calls the function and reads the other end. A usable descriptor gets nine bytes and is then
 * closed, while an unusable or absent value leaves the pipe empty and open.
 */
#include "platform/sdl/FirstFrameNote.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A pipe named in BRAKKEN_FIRST_FRAME_FD for the test's length.
class FirstFrameNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(m_fds), 0);
        // Without this, reading an empty pipe whose writing end is open would block the test; now
        // it fails and Read() gives an empty string.
        fcntl(m_fds[0], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override
    {
        unsetenv("BRAKKEN_FIRST_FRAME_FD");
        close(m_fds[0]);
        // NoteFirstFrame() may have closed this end already; F_GETFD fails on a closed descriptor.
        if (fcntl(m_fds[1], F_GETFD) != -1)
            close(m_fds[1]);
    }
    // What the pipe holds now.
    std::string Read() const
    {
        char buffer[64];
        const ssize_t got = read(m_fds[0], buffer, sizeof buffer);
        return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
    }
    int m_fds[2] = {-1, -1};
};

TEST_F(FirstFrameNoteTest, WritesOneByteAndTheProcessorTimeThenClosesThePipe)
{
    setenv("BRAKKEN_FIRST_FRAME_FD", std::to_string(m_fds[1]).c_str(), 1);
    // Some processor time, so that the time told cannot be 0.
    volatile uint64_t spin = 0;
    for (int i = 0; i < 1000000; ++i)
        spin = spin + static_cast<uint64_t>(i);
    timespec before{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    platform::sdl::NoteFirstFrame();
    const std::string note = Read();
    // One marker byte and a 64-bit count of nanoseconds.
    ASSERT_EQ(note.size(), 9u);
    EXPECT_EQ(note[0], 1);
    int64_t nanoseconds = 0;
    std::memcpy(&nanoseconds, note.data() + 1, sizeof nanoseconds);
    // The process clock never runs backwards, so the time read before the call is a lower bound.
    EXPECT_GE(nanoseconds, int64_t(before.tv_sec) * 1000000000 + before.tv_nsec);
    EXPECT_LT(nanoseconds, int64_t(3600) * 1000000000);
    // The writing end is closed: the reader sees the end of the pipe.
    EXPECT_EQ(fcntl(m_fds[1], F_GETFD), -1);
    // 0 means end of pipe; an empty pipe still open for writing would give -1.
    EXPECT_EQ(read(m_fds[0], &nanoseconds, 1), 0);
}

TEST_F(FirstFrameNoteTest, WritesNothingWithoutAUsablePipe)
{
    // 0 and 2 are numbers of standard streams, and are refused although they are valid
    // descriptors.
    for (const char* value : {"", "0", "2", "none"}) {
        setenv("BRAKKEN_FIRST_FRAME_FD", value, 1);
        platform::sdl::NoteFirstFrame();
        EXPECT_TRUE(Read().empty()) << value;
    }
    unsetenv("BRAKKEN_FIRST_FRAME_FD");
    platform::sdl::NoteFirstFrame();
    EXPECT_TRUE(Read().empty());
    EXPECT_NE(fcntl(m_fds[1], F_GETFD), -1);
}

} // namespace
