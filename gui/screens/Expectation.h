#pragma once
// A failed expectation: "EXPECT: " and the condition's text go to the error log, and the work
// goes on.
#include "library/Logger.h"

#include <ostream>

namespace tovak::brakken::gui {

inline void report_expectation(const char* condition) { error_log << "EXPECT: " << condition << std::endl; }

} // namespace tovak::brakken::gui
