#include "tests/Core/CoreTestSupport.h"

#include "engine/toolbox/DataFolders.h"
#include "platform/Folders.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace tovak::brakken::test {

std::string new_progress_body(int version, const std::string& identifier)
{
    Bytes b;
    b.u8(version);
    b.i32(0); // results: no chapters
    b.u8(1); // start flag
    b.text(identifier);
    b.raw(cleared_stats()).raw(cleared_stats());
    b.u8(0); // level finished
    b.u8(0).i32(0).i32(0); // handover
    b.raw(cleared_stats());
    b.i32(0); // named statistics
    b.i32(0); // mode
    b.u8(0); // single mode open
    b.zeros(72 * 4);
    for (int mode = 0; mode < 2; ++mode)
        b.u8(0).i32(0).i32(0).i32(0).u8(1).u8(1).i32(0);
    b.zeros(24 * 4 + 4 + 3 * 4);
    b.i32(0); // levels: no chapters
    // current: the torch; then the group start
    b.u8(0).f32(0).i32(0).i32(0).i32(1).u8(0).text("torch").i32(1).i32(-1).i32(-1).i32(-1);
    b.u8(0).f32(0).i32(0).i32(0).i32(0).i32(-1).i32(-1).i32(-1);
    if (version >= 1)
        b.i32(0).i32(0).i32(0).i32(0); // resume group, no resume points
    if (version >= 2)
        b.i32(0); // no lessons
    if (version >= 3)
        b.i32(0); // no names
    return b.data;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_soft;
    setrlimit(RLIMIT_FSIZE, &limit);
}

std::string user_data_folder()
{
    // One folder per test process (CTest runs the tests of a program in parallel processes).
    static TestFolder folder;
    static const std::string root = [] {
        platform::OverrideUserDataFolder(folder.str());
        Engine::SetUserDataSubfolder("\\Tovak\\Brakken\\");
        Engine::SetApplicationObjectExists(true);
        return folder.str();
    }();
    std::filesystem::remove_all(root + "/Tovak/Brakken/saves");
    return Engine::GetUserDataFolder();
}

} // namespace tovak::brakken::test
