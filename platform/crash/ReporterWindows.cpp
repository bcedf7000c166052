/*
 * Records the windows it is asked to show and answers them from a queue filled beforehand, both
 * guarded by one mutex. Callers reach it through GetReporterWindows, which prefers a service that
 * was set.
 */
#include "platform/crash/ReporterWindows.h"

#include <chrono>
#include <thread>

namespace platform::crash {

namespace {

// Not owned: the service must outlive its use here.
ReporterWindowService* gService = nullptr;

} // namespace

WindowAnswer ScriptedReporterWindows::Show(const WindowSpec& window)
{
    std::lock_guard<std::mutex> lock(mLock);
    mShown.push_back(window);
    // An empty script answers with an empty button text, which reads as the close box.
    if (mAnswers.empty())
        return WindowAnswer{};
    WindowAnswer answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}

void ScriptedReporterWindows::ShowWhile(const WindowSpec& window, bool (*poll)(void*, bool), void* data)
{
    {
        // Held only for the recording, so that poll may itself call Shown or Script without a
        // deadlock.
        std::lock_guard<std::mutex> lock(mLock);
        mShown.push_back(window);
    }
    while (poll(data, false))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void ScriptedReporterWindows::Script(WindowAnswer answer)
{
    std::lock_guard<std::mutex> lock(mLock);
    mAnswers.push_back(std::move(answer));
}

std::vector<WindowSpec> ScriptedReporterWindows::Shown() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mShown;
}

void ScriptedReporterWindows::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mShown.clear();
    mAnswers.clear();
}

ReporterWindowService& GetReporterWindows() { return gService != nullptr ? *gService : GetScriptedReporterWindows(); }

ScriptedReporterWindows& GetScriptedReporterWindows()
{
    static ScriptedReporterWindows scripted;
    return scripted;
}

void SetReporterWindows(ReporterWindowService* service) { gService = service; }

} // namespace platform::crash
