#pragma once
// The loggers "tovak.io" of the file layer and the object streams.
#include "library/Logger.h"

namespace tovak::io {

Logger& error_log();
Logger& warning_log();
Logger& info_log();

}  // namespace tovak::io
