#pragma once
// How a program tells a start-up timer (tools/first-frame) of its first frame shown: the timer
// hands a pipe through BRAKKEN_FIRST_FRAME_FD; the program writes one byte, then the processor
// time it has used so far (all its threads) in nanoseconds as 8 bytes in its own byte order, and
// closes the pipe. Header only, so that the timer's bare window tells it the same way.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace platform::sdl {

inline void NoteFirstFrame()
{
    const char* fd = std::getenv("BRAKKEN_FIRST_FRAME_FD");
    if (fd == nullptr || *fd == '\0')
        return;
    const int number = std::atoi(fd);
    if (number <= 2)
        return;
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const int64_t nanoseconds = int64_t(used.tv_sec) * 1000000000 + int64_t(used.tv_nsec);
    char note[1 + sizeof nanoseconds] = {1};
    std::memcpy(note + 1, &nanoseconds, sizeof nanoseconds);
    [[maybe_unused]] const ssize_t written = ::write(number, note, sizeof note);
    ::close(number);
}

} // namespace platform::sdl
