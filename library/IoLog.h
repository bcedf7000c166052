#pragma once
// The loggers "tovak.io" of the file layer and the object streams.
#include "library/Logger.h"

namespace tovak::io {

Logger& io_error_log();
Logger& io_warning_log();
Logger& io_info_log();

} // namespace tovak::io
