/*
 * Takes one application from its making to an exit status, with creation, start-up and the run
 * itself inside a single try block. On both paths the application is destroyed before the exit
 * line is traced, so what its destructor saves or traces comes first. Only exceptions derived from
 * std::exception become a status.
 */
#include "GameMain.h"

#include "GameApp.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Profiler.h"
#include "library/ReportError.h"
#include "library/TypeName.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tovak::brakken {

namespace {

constexpr int kFailed = 255;

// The message box with the recent log lines; the error log's line; without a display the same
// text also on the error output.
void report(const std::exception& failure)
{
    const std::string text = type_name(typeid(failure)) + ": " + failure.what();
    error_log << text << std::endl;
    if (&platform::GetMessageBoxService() == &platform::GetHeadlessMessageBoxSink())
        std::fprintf(stderr, "%s\n", platform::Cp1251ToUtf8(text).c_str());
    report_error(failure);
}

} // namespace

int run_game(const std::function<std::unique_ptr<GameApp>()>& make_application)
{
    ProfileTimeMeasure scope("Main");
    const std::string program_folder = platform::ProgramFolder();
    if (!program_folder.empty())
        platform::SetCurrentFolder(program_folder);

    // Declared outside the try block so that a failure in Init or later is reported while the
    // application still exists; if the maker itself threw, the pointer is null and the reset does
    // nothing.
    std::unique_ptr<GameApp> application;
    try {
        application = make_application();
        application->Init();
        application->set_up_window();
        application->Start();
    } catch (const std::exception& failure) {
        report(failure);
        application.reset();
        platform::TraceLine("exit " + std::to_string(kFailed));
        return kFailed;
    }
    application.reset();
    Profiler::write_report(1.0f);
    platform::TraceLine("exit 0");
    return 0;
}

} // namespace tovak::brakken
