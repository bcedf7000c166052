#include "library/IoLog.h"

namespace tovak::io {

Logger& error_log() {
  static Logger* logger = new Logger("tovak.io", Logger::error);
  return *logger;
}

Logger& warning_log() {
  static Logger* logger = new Logger("tovak.io", Logger::warning);
  return *logger;
}

Logger& info_log() {
  static Logger* logger = new Logger("tovak.io", Logger::info);
  return *logger;
}

// Made with the other loggers at start-up, so the name is registered before the level file is
// read.
namespace {
[[maybe_unused]] const bool g_registered = (error_log(), warning_log(), info_log(), true);
}

}  // namespace tovak::io
