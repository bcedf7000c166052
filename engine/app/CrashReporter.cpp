/*
 * Turns the argument list into options, then leads the user through up to three windows, which
 * spec builders describe as plain data and the window service shows. RunCrashReporter drives this
 * and stops with ResultIdle as soon as one of the first two windows is not answered with its
 * sending button. After that, one Upload object on its stack is shared by the submitting thread,
 * which hands the request to the transfer, and PollUpload, which decides between waiting, retrying
 * and ending.
 */
#include "engine/app/CrashReporter.h"

#include "engine/app/CrashMapFile.h"
#include "platform/AtomicFile.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/crash/SafeIo.h"

#include <thread>

namespace Engine {

namespace {

using platform::crash::WindowControl;
using platform::crash::WindowSpec;

const wchar_t* const kHeaderText = L"An unexpected error has occured!";
const wchar_t* const kSubmitPrompt = L"Please help out by providing as much information as you can about this crash.";
const wchar_t* const kConnectionFailure = L"Failed to connect to server.";
constexpr size_t kMaxUserText = 8191;

// The windows' fonts.
const platform::crash::ControlFont kArialBold{"Arial", 9, true};
const platform::crash::ControlFont kCourier{"Courier New", 8, false};
const platform::crash::ControlFont kTahoma{"Tahoma", 8, false};
const platform::crash::ControlFont kTahomaBold{"Tahoma", 10, true};

// Leaves framed, editable and enabled at the WindowControl defaults; the spec builders change them
// afterwards where needed.
WindowControl Control(const char* kind, std::wstring text, int x, int y, int width, int height,
    const platform::crash::ControlFont& font = kArialBold)
{
    WindowControl control;
    control.font = font;
    control.kind = kind;
    control.text = std::move(text);
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    return control;
}

// The progress window's state between its polls.
struct Upload {
    const CrashReporterOptions* options = nullptr;
    CrashUpload request;
    HTTPTransfer transfer;
    std::thread thread;
    bool finished = false;
    uint64_t started = 0;

    // The thread reaches the request and the transfer through `this`, so the request must be
    // complete before the call and the object must not move while the thread runs. An earlier
    // thread is joined first, since assigning to a joinable std::thread ends the program.
    void Start()
    {
        if (thread.joinable())
            thread.join();
        // Set anew for each attempt, so a retry gets the whole headless limit again.
        started = platform::crash::MonotonicMilliseconds();
        thread = std::thread([this] { SubmitCrashReport(request, transfer); });
    }
    // Destroying a joinable std::thread calls std::terminate; the join also keeps the request and
    // the transfer alive until the thread is done with them.
    ~Upload()
    {
        if (thread.joinable())
            thread.join();
    }
};

// Returns true while the transfer is idle or running and false once it is done or aborted. Any
// other result counts as a failed connection, where the user chooses between another attempt and
// giving up.
bool PollUpload(void* data, bool abort)
{
    Upload& upload = *static_cast<Upload*>(data);
    if (abort)
        upload.transfer.Abort();
    if (upload.thread.joinable())
        upload.thread.join(); // the request is handed to the transfer
    // Only the headless backend is timed, and a limit of 0 or less turns this off. With the
    // default 30000 and a start at 1000, the first poll after 31000 aborts.
    const int limit = upload.options->headlessAbortMs;
    if (upload.options->backend == "headless" && limit > 0
        && platform::crash::MonotonicMilliseconds() - upload.started > static_cast<uint64_t>(limit))
        upload.transfer.Abort();
    upload.transfer.UpdateStatus();
    const int result = upload.transfer.GetResult();
    if (result == HTTPTransfer::ResultIdle || result == HTTPTransfer::ResultInProgress)
        return true;
    if (result == HTTPTransfer::ResultDone || result == HTTPTransfer::ResultAborted)
        return false;
    upload.transfer.Reset();
    const int answer = platform::ShowMessageBox(
        L"Connection Failed", kConnectionFailure, platform::MessageButtons::RetryCancel, platform::MessageIcon::None);
    if (answer == platform::IdRetry) {
        upload.Start();
        return true;
    }
    upload.finished = true;
    return false;
}

} // namespace

// Arguments are read strictly in pairs: an unknown name takes its value with it, and a last name
// without a value is ignored. For the switches only "1" means true.
CrashReporterOptions ParseCrashReporterArguments(const std::vector<std::string>& arguments)
{
    CrashReporterOptions options;
    for (size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (name == "--title")
            options.errorTitle = value;
        else if (name == "--report")
            options.reportPath = value;
        else if (name == "--demo")
            options.demoPath = value;
        else if (name == "--has-demo")
            options.hasDemo = value == "1";
        else if (name == "--host")
            options.reportHost = value;
        else if (name == "--show-window")
            options.showWindow = value == "1";
        else if (name == "--allow-submit")
            options.allowSubmit = value == "1";
        else if (name == "--product")
            options.productName = value;
        else if (name == "--version")
            options.productVersion = value;
        else if (name == "--backend")
            options.backend = value;
        else if (name == "--application")
            options.hasApplication = value == "1";
        else if (name == "--clipboard")
            options.clipboard = value == "1";
        else if (name == "--fields") {
            // Each line is split at its first '='. In "a=1", a line feed, "b=x=y", the first line
            // ends at 3 and sets a to "1"; the next starts at 4 and sets b to "x=y". A line
            // without '=' is skipped, so an '=' found beyond the line's end must not count. A
            // repeated name keeps its last value.
            size_t start = 0;
            while (start < value.size()) {
                size_t end = value.find('\n', start);
                if (end == std::string::npos)
                    end = value.size();
                const size_t equals = value.find('=', start);
                if (equals != std::string::npos && equals < end)
                    options.extraFields[value.substr(start, equals - start)]
                        = value.substr(equals + 1, end - equals - 1);
                start = end + 1;
            }
        }
    }
    return options;
}

WindowSpec CrashWindowSpec(const CrashReporterOptions& options, const std::string& report)
{
    WindowSpec window{"SEHWindow", L"Fatal Error!", 64, 64, 400, 300, {}};
    window.controls.push_back(Control("EDIT", kHeaderText, 8, 8, 384, 84));
    WindowControl text = Control("EDIT", platform::Cp1251ToWide(report), 8, 92, 384, 168, kCourier);
    text.framed = true;
    window.controls.push_back(text);
    // Without an application the send button is still shown, but disabled. Two buttons of 188 and
    // a gap of 8 fill the same 384 as the single one. RunCrashReporter compares the answer with
    // the caption, so both must change together.
    if (options.allowSubmit && !options.reportHost.empty()) {
        WindowControl send = Control("BUTTON", L"Send Report", 8, 268, 188, 24);
        send.enabled = options.hasApplication;
        window.controls.push_back(send);
        window.controls.push_back(Control("BUTTON", L"Close Now", 204, 268, 188, 24));
    } else {
        window.controls.push_back(Control("BUTTON", L"Close Now", 8, 268, 384, 24));
    }
    return window;
}

WindowSpec SubmitInfoWindowSpec(const CrashReporterOptions& options)
{
    WindowSpec window{"SubmitInfoWindow", L"Error Details", 80, 80, 400, 300, {}};
    window.controls.push_back(Control("EDIT", kSubmitPrompt, 8, 8, 384, 84));
    WindowControl comment = Control("EDIT", L"", 8, 92, 384, 168, kTahoma);
    comment.editable = true;
    comment.framed = true;
    window.controls.push_back(comment);
    WindowControl next = Control("BUTTON", L"Continue", 8, 268, 188, 24);
    next.enabled = options.hasApplication;
    window.controls.push_back(next);
    window.controls.push_back(Control("BUTTON", L"Abort", 204, 268, 188, 24));
    return window;
}

WindowSpec ProgressWindowSpec()
{
    WindowSpec window{"SEHProgressWindow", L"Submitting Report", 64, 64, 240, 64, {}};
    window.controls.push_back(Control("EDIT", L"Please Wait", 24, 10, 224, 24, kTahomaBold));
    window.controls.push_back(Control("BUTTON", L"Abort", 72, 36, 96, 22, kTahoma));
    return window;
}

int RunCrashReporter(const CrashReporterOptions& options)
{
    std::string report;
    platform::ReadWholeFile(options.reportPath, report);
    // The raw report goes to the clipboard; the file gets the names the map file adds.
    if (options.hasApplication && options.clipboard)
        platform::GetClipboard().SetText(platform::Cp1251ToWide(report));
    // Kept to tell whether the map file added anything: the report file is rewritten only then,
    // and this happens even when no window is to be shown.
    const std::string raw = report;
    AnnotateFromMapFile(report);
    if (report != raw)
        platform::WriteFileAtomically(options.reportPath, report);
    if (!options.showWindow)
        return HTTPTransfer::ResultIdle;

    platform::crash::ReporterWindowService& windows = platform::crash::GetReporterWindows();
    const platform::crash::WindowAnswer crash = windows.Show(CrashWindowSpec(options, report));
    // Repeats the conditions for an enabled send button, so the caption in the answer alone does
    // not start an upload.
    const bool canSend = options.allowSubmit && !options.reportHost.empty() && options.hasApplication;
    if (!canSend || crash.button != L"Send Report")
        return HTTPTransfer::ResultIdle;
    const platform::crash::WindowAnswer details = windows.Show(SubmitInfoWindowSpec(options));
    if (details.button != L"Continue")
        return HTTPTransfer::ResultIdle;

    Upload upload;
    upload.options = &options;
    upload.request.reportHost = options.reportHost;
    upload.request.productName = options.productName;
    upload.request.productVersion = options.productVersion;
    upload.request.userText = details.text.substr(0, kMaxUserText);
    upload.request.errorTitle = options.errorTitle;
    // The report as annotated is sent, not the raw text that went to the clipboard.
    upload.request.errorText = report;
    upload.request.hasDemo = options.hasDemo;
    upload.request.demoFileName = options.demoPath;
    upload.request.extraFields = options.extraFields;
    upload.Start();
    windows.ShowWhile(ProgressWindowSpec(), PollUpload, &upload);
    // Covers a thread that no poll has joined, so the result is read only after it has ended.
    if (upload.thread.joinable())
        upload.thread.join();
    return upload.transfer.GetResult();
}

} // namespace Engine
