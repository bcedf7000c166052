#pragma once
// What this process has written to its log so far. The test processes of one program share the
// log's file name, and each renames the file it finds to ".prev" when it opens its own, so a test
// reads its log through the descriptor its process holds rather than by name.
#include "library/LogStream.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace TestSupport {

inline std::string OwnLogText()
{
    tovak::flush_log_stream();
    const int handle = tovak::log_stream()->buffer().file_handle();
    if (handle < 0)
        return {};
    // The descriptor is write-only; its link opens the same file for reading, renamed or not.
    std::ifstream in("/proc/self/fd/" + std::to_string(handle), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A text of the program (Windows-1251, its paths perhaps with "\\") as the log shows it: in UTF-8,
// every "\\" read as "/".
inline std::string AsLogged(std::string_view text)
{
    std::string logged = platform::Cp1251ToUtf8(text);
    std::replace(logged.begin(), logged.end(), '\\', '/');
    return logged;
}

} // namespace TestSupport
