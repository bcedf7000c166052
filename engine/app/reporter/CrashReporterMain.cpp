// The crash reporter program. The crashing program starts it with the report's values; with the
// headless back end its windows are answered from BRAKKEN_CRASH_SCRIPT: answers separated by
// "|", each a button's text ("Send Report"), a button with the comment box's text
// ("Continue=it broke"), or "Retry" / "Cancel" for the connection question.
#include "engine/app/CrashReporter.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/crash/ReporterWindows.h"

#if defined(BRAKKEN_REPORTER_SDL)
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlReporterWindows.h"
#endif

#include <string>
#include <vector>

namespace {

void ScriptHeadlessAnswers(const std::string& script)
{
    size_t start = 0;
    while (start <= script.size() && !script.empty()) {
        size_t end = script.find('|', start);
        if (end == std::string::npos)
            end = script.size();
        const std::string entry = script.substr(start, end - start);
        if (entry == "Retry") {
            platform::GetHeadlessMessageBoxSink().Script(platform::IdRetry);
        } else if (entry == "Cancel") {
            platform::GetHeadlessMessageBoxSink().Script(platform::IdCancel);
        } else {
            const size_t equals = entry.find('=');
            platform::crash::WindowAnswer answer;
            answer.button
                = std::wstring(entry.begin(), equals == std::string::npos ? entry.end() : entry.begin() + equals);
            if (equals != std::string::npos)
                answer.text = entry.substr(equals + 1);
            platform::crash::GetScriptedReporterWindows().Script(answer);
        }
        start = end + 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const Engine::CrashReporterOptions options = Engine::ParseCrashReporterArguments(arguments);
#if defined(BRAKKEN_REPORTER_SDL)
    platform::sdl::SdlReporterWindows windowed;
    const bool desktop = options.backend != "headless" && platform::sdl::InstallSdlBackend(nullptr);
    if (desktop)
        platform::crash::SetReporterWindows(&windowed);
    else
        ScriptHeadlessAnswers(platform::GetEnvironment("BRAKKEN_CRASH_SCRIPT"));
    const int result = Engine::RunCrashReporter(options);
    platform::crash::SetReporterWindows(nullptr);
    if (desktop)
        platform::sdl::UninstallSdlBackend();
#else
    ScriptHeadlessAnswers(platform::GetEnvironment("BRAKKEN_CRASH_SCRIPT"));
    const int result = Engine::RunCrashReporter(options);
#endif
    return result == 0 || result == 1 ? 0 : 1;
}
