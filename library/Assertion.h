#pragma once
// The assertion dialog of throw sites, shown only while the break-on-throw switch is on.
#include "library/ThrowPoint.h"

namespace tovak {

// Shows file, line, function and the message with Abort, Retry and Ignore.
// Answers 0 retry (debug), 1 continue, 2 abort. A nested failure during the dialog is logged and
// answers 1.
int show_assertion_message(const ThrowPoint& point, const char* message);

// 0: true (break into the debugger); 1: false (continue); anything else aborts the program.
bool handle_assertion_result(int result);

} // namespace tovak
