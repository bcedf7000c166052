#pragma once
// The crash reporter program's work, after the faulting process has written "crash.txt": the
// report goes to the clipboard, gets the map file's names, and is shown in the crash window,
// from which the user may send it with a comment (and the demo) to the report host.
#include "engine/app/CrashUpload.h"
#include "platform/crash/ReporterWindows.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

struct CrashReporterOptions {
    std::string errorTitle;
    std::string reportPath = "crash.txt";
    std::string demoPath;
    bool hasDemo = false;
    std::string reportHost;
    bool showWindow = true;
    bool allowSubmit = true;
    std::string productName;
    std::string productVersion;
    std::string backend = "headless";
    bool hasApplication = true; // without one, the send and continue buttons are disabled
    bool clipboard = true; // false while a demo was played back
    std::map<std::string, std::string> extraFields; // the application's further form fields
    // A transfer still running after this long is aborted when no one can press Abort (0: never).
    int headlessAbortMs = 30000;
};

// Reads the options from the program's arguments ("--title" value …; "--fields" holds
// "name=value" lines); unknown ones are skipped.
CrashReporterOptions ParseCrashReporterArguments(const std::vector<std::string>& arguments);

// The windows of the reporter, as they are laid out.
platform::crash::WindowSpec CrashWindowSpec(const CrashReporterOptions& options, const std::string& report);
platform::crash::WindowSpec SubmitInfoWindowSpec(const CrashReporterOptions& options);
platform::crash::WindowSpec ProgressWindowSpec();

// Runs the reporter; the upload's last result (1 when nothing was sent).
int RunCrashReporter(const CrashReporterOptions& options);

} // namespace Engine
