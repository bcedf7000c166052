/*
 * Shows an error in a message box together with the latest lines of the info log, and turns the
 * button pressed into a response code. The exception overload supplies the text and caption and
 * hands over to the text overload, which gathers the log lines before the box opens. Exceptions
 * raised while building or showing the box are logged and do not reach the caller.
 */
#include "library/ReportError.h"

#include "library/Logger.h"
#include "library/TypeName.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <deque>
#include <sstream>
#include <string>

namespace tovak {
namespace {

constexpr size_t kRingSlots = 10;
constexpr size_t kLineLength = 258;

} // namespace

std::string recent_log_lines(const char* path)
{
    // Read directly, not through the library's files: their own log line about the open would
    // land in the very file being shown.
    if (!path)
        return {};
    std::string bytes;
    if (!platform::ReadWholeFile(platform::MapPath(path), bytes))
        return {};
    std::deque<std::string> lines;
    std::string line;
    auto finish_line = [&] {
        lines.push_back(line);
        // One less than kRingSlots is kept, so nine lines: of twelve lines in the file, the first
        // three are dropped.
        if (lines.size() > kRingSlots - 1)
            lines.pop_front();
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            finish_line();
        } else if (line.size() < kLineLength) {
            line += static_cast<char>(c);
        } else {
            // the rest of a long line is dropped; reading goes on with the next line
        }
    }
    // Takes in a last line that has no newline at its end.
    if (!line.empty())
        finish_line();
    std::string out;
    for (const std::string& l : lines) {
        // Blank lines are left out only here, after they have taken a place among the nine, so
        // fewer than nine may be shown.
        if (l.empty())
            continue;
        out += l;
        out += '\n';
    }
    return out;
}

int report_error(const char* text, const char* caption, int responses, void*, const char* extra)
{
    try {
        if (!(responses & (response_retry | response_ignore)))
            responses &= ~response_cancel;
        std::ostringstream box;
        if (text && *text)
            box << text << "\n\n";
        const char* log_name = LogRecord::file_name(info_log);
        if (log_name) {
            box << "Recent log entries (\"" << log_name << "\"):\n" << recent_log_lines(log_name) << std::endl;
        }
        if (extra)
            box << extra;

        platform::MessageButtons buttons = platform::MessageButtons::Ok;
        // Only the exact values 3 and 7 offer a choice; any other mask leaves the single Ok
        // button.
        if (responses == 3)
            buttons = platform::MessageButtons::RetryCancel;
        if (responses == 7)
            buttons = platform::MessageButtons::AbortRetryIgnore;
        int answer = platform::ShowMessageBox(platform::Cp1251ToWide(caption ? caption : ""),
            platform::Cp1251ToWide(box.str()), buttons, platform::MessageIcon::Error);
        switch (answer) {
        case platform::IdCancel:
        case platform::IdAbort:
            return response_cancel;
        case platform::IdRetry:
            return response_retry;
        case platform::IdIgnore:
            return response_ignore;
        // Ok ends up here, so 0 means the message was acknowledged without a choice.
        default:
            return 0;
        }
    } catch (const std::exception& e) {
        error_log << "t::report_error() failed with std::exception: " << e.what() << std::endl;
    } catch (...) {
        error_log << "t::report_error() failed" << std::endl;
    }
    // Reached only after a caught exception, when there is no answer to pass on.
    return 1;
}

int report_error(const std::exception& exception, int responses, void* window, const char* extra)
{
    // typeid applied to a reference to a polymorphic class gives the dynamic type, so the caption
    // names the class actually thrown rather than std::exception.
    std::string caption = type_name(typeid(exception));
    return report_error(exception.what(), caption.c_str(), responses, window, extra);
}

} // namespace tovak
