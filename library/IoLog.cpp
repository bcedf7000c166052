#include "library/IoLog.h"

namespace tovak::io {

Logger& io_error_log()
{
    static Logger* logger = new Logger("tovak.io", Logger::error);
    return *logger;
}

Logger& io_warning_log()
{
    static Logger* logger = new Logger("tovak.io", Logger::warning);
    return *logger;
}

Logger& io_info_log()
{
    static Logger* logger = new Logger("tovak.io", Logger::info);
    return *logger;
}

// Made with the other loggers at start-up, so the name is registered before the level file is
// read.
namespace {
[[maybe_unused]] const bool g_registered = (io_error_log(), io_warning_log(), io_info_log(), true);
}

} // namespace tovak::io
