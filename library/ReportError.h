#pragma once
// The error box: a message with the last lines of the program's log, shown through the
// platform's message box.
#include <exception>
#include <string>

namespace tovak {

// Response bits of report_error.
enum ErrorResponse : int { response_cancel = 1, response_retry = 2, response_ignore = 4 };

// Shows `text` (and the recent log entries, then `extra`) under `caption`. `responses` 3 offers
// Retry and Cancel, 7 Abort, Retry and Ignore, anything else OK. Answers 1 cancel or abort,
// 2 retry, 4 ignore, 0 OK. Never throws: a failure is logged and answers 1.
int report_error(
    const char* text, const char* caption, int responses = 0, void* window = nullptr, const char* extra = nullptr);
// The exception's message under its class name.
int report_error(
    const std::exception& exception, int responses = 0, void* window = nullptr, const char* extra = nullptr);

// The last lines of a text file (at most nine, oldest first, empty lines left out, each cut to
// 258 characters), read from the path as given.
std::string recent_log_lines(const char* path);

} // namespace tovak
