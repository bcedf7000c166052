#pragma once

// Force-included into every source outside platform/, tests/, bench/ and tools/: the C
// library's and POSIX's file, time, environment and process calls are the platform layer's, so
// here they stop the build, each with the name of what to use instead. (SDL, the directory and
// dynamic-loading headers, <filesystem> and <fstream> are stopped by the headers of the same
// names beside this one.)

#ifndef BRAKKEN_PLATFORM_BOUNDARY_EXEMPT

// The declarations come first (the C++ library's own headers include the POSIX ones), so that
// the names below only catch calls in our code.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
// Every standard header that names the system clock itself, so that the name below only
// catches our code's uses.
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <shared_mutex>

#define BRAKKEN_PLATFORM_CALL(name, instead) platform_boundary__##name##__is_the_platform_layers__use_##instead

#define fopen(...) BRAKKEN_PLATFORM_CALL(fopen, platform_FileSystem_or_library_FileStreams)
#define freopen(...) BRAKKEN_PLATFORM_CALL(freopen, platform_FileSystem_or_library_FileStreams)
#define fdopen(...) BRAKKEN_PLATFORM_CALL(fdopen, platform_FileSystem_or_library_FileStreams)
#define tmpfile(...) BRAKKEN_PLATFORM_CALL(tmpfile, platform_FileSystem_or_library_FileStreams)
#define tmpnam(...) BRAKKEN_PLATFORM_CALL(tmpnam, platform_Folders_TempFolder)
#define mkdir(...) BRAKKEN_PLATFORM_CALL(mkdir, platform_Folders_CreateFolderTree)
#define unlink(...) BRAKKEN_PLATFORM_CALL(unlink, platform_FileSystem_RemoveFile)
#define rmdir(...) BRAKKEN_PLATFORM_CALL(rmdir, platform_FileSystem_RemoveEmptyDirectory)
#define chdir(...) BRAKKEN_PLATFORM_CALL(chdir, platform_Folders_SetCurrentFolder)
#define getcwd(...) BRAKKEN_PLATFORM_CALL(getcwd, platform_Folders_CurrentFolder)

#define time(...) BRAKKEN_PLATFORM_CALL(time, platform_Clock)
#define localtime(...) BRAKKEN_PLATFORM_CALL(localtime, platform_Clock)
#define localtime_r(...) BRAKKEN_PLATFORM_CALL(localtime_r, platform_Clock)
#define gmtime(...) BRAKKEN_PLATFORM_CALL(gmtime, platform_Clock)
#define gmtime_r(...) BRAKKEN_PLATFORM_CALL(gmtime_r, platform_Clock)
#define mktime(...) BRAKKEN_PLATFORM_CALL(mktime, platform_Clock)
#define ctime(...) BRAKKEN_PLATFORM_CALL(ctime, platform_Clock)
#define asctime(...) BRAKKEN_PLATFORM_CALL(asctime, platform_Clock)
#define clock_gettime(...) BRAKKEN_PLATFORM_CALL(clock_gettime, platform_Clock)
#define gettimeofday(...) BRAKKEN_PLATFORM_CALL(gettimeofday, platform_Clock)

#define getenv(...) BRAKKEN_PLATFORM_CALL(getenv, platform_Folders_GetEnvironment)
#define secure_getenv(...) BRAKKEN_PLATFORM_CALL(secure_getenv, platform_Folders_GetEnvironment)
#define setenv(...) BRAKKEN_PLATFORM_CALL(setenv, the_platform_layer)
#define putenv(...) BRAKKEN_PLATFORM_CALL(putenv, the_platform_layer)
#define unsetenv(...) BRAKKEN_PLATFORM_CALL(unsetenv, the_platform_layer)

#define system(...) BRAKKEN_PLATFORM_CALL(system, the_platform_layer)
#define popen(...) BRAKKEN_PLATFORM_CALL(popen, the_platform_layer)
#define fork(...) BRAKKEN_PLATFORM_CALL(fork, the_platform_layer)
#define execv(...) BRAKKEN_PLATFORM_CALL(execv, the_platform_layer)
#define execve(...) BRAKKEN_PLATFORM_CALL(execve, the_platform_layer)
#define execvp(...) BRAKKEN_PLATFORM_CALL(execvp, the_platform_layer)
#define execl(...) BRAKKEN_PLATFORM_CALL(execl, the_platform_layer)
#define exit(...) BRAKKEN_PLATFORM_CALL(exit, platform_ProcessExit_ExitProcess)
#define _Exit(...) BRAKKEN_PLATFORM_CALL(_Exit, platform_ProcessExit_ExitProcess)
#define quick_exit(...) BRAKKEN_PLATFORM_CALL(quick_exit, platform_ProcessExit_ExitProcess)

// The wall clock jumps with the system's time; the program's clock is the platform layer's.
#define system_clock BRAKKEN_PLATFORM_CALL(system_clock, platform_Clock)

// Names that members of our own classes share (a stream's open and read, a list's remove) cannot
// be macros: the functions themselves are marked, and their use is an error here.
#define BRAKKEN_PLATFORM_FUNCTION(what, instead)                                                                       \
    __attribute__((deprecated("platform boundary: " what " is the platform layer's: use " instead)))
extern "C" {
int open(const char*, int, ...)
    BRAKKEN_PLATFORM_FUNCTION("POSIX open", "platform/AtomicFile.h or library/FileStreams.h");
ssize_t read(int, void*, size_t)
    BRAKKEN_PLATFORM_FUNCTION("POSIX read", "platform/AtomicFile.h or library/FileStreams.h");
int stat(const char* __restrict, struct stat* __restrict) noexcept
    BRAKKEN_PLATFORM_FUNCTION("POSIX stat", "platform/FileSystem.h (GetFileStatus)");
int remove(const char*) noexcept BRAKKEN_PLATFORM_FUNCTION("std::remove", "platform/FileSystem.h (RemoveFile)");
int rename(const char*, const char*) noexcept
    BRAKKEN_PLATFORM_FUNCTION("std::rename", "platform/FileSystem.h (RenameFile)");
}
#pragma GCC diagnostic error "-Wdeprecated-declarations"

#endif
