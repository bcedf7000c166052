/*
 * Runs crash reporter windows through RunDialogWindow, each with a panel built on the stack from
 * its description. One path waits for the panel's answer; the other lets the window's tick drive a
 * polled job and closes the panel when the job ends. If the window ends or fails before then, a
 * plain loop goes on polling.
 */
#include "platform/sdl/SdlReporterWindows.h"

#include "platform/sdl/SdlDialogWindow.h"
#include "platform/sdl/SdlReporterPanel.h"

#include <chrono>
#include <thread>

namespace platform::sdl {

namespace {

constexpr int kPollMs = 20;
// 1000 / 20 gives 50 polls for each dot, about a second when ticks keep to their interval.
constexpr int kTicksPerDot = 1000 / kPollMs;

DialogWindowOptions Placement(const crash::WindowSpec& window, const std::function<void(uint32_t)>& shown)
{
    DialogWindowOptions options;
    options.placed = true;
    options.x = window.x;
    options.y = window.y;
    options.shown = shown;
    return options;
}

} // namespace

crash::WindowAnswer SdlReporterWindows::Show(const crash::WindowSpec& window)
{
    SdlReporterPanel panel(window, SdlReporterPanel::Kind::Answering);
    if (!RunDialogWindow(window.title, panel, Placement(window, mShownHook)))
        return crash::WindowAnswer{};
    return panel.Answer();
}

void SdlReporterWindows::ShowWhile(const crash::WindowSpec& window, bool (*poll)(void*, bool), void* data)
{
    SdlReporterPanel panel(window, SdlReporterPanel::Kind::Progress);
    const std::wstring text = window.controls.empty() ? std::wstring() : window.controls.front().text;
    DialogWindowOptions options = Placement(window, mShownHook);
    int polls = 0;
    bool over = false;
    options.tickMs = kPollMs;
    options.tick = [&] {
        if (!poll(data, panel.AbortRequested())) {
            // Set before the return so that the loop after the window does not poll a finished job
            // again.
            over = true;
            panel.Close();
            return;
        }
        if (++polls % kTicksPerDot != 0)
            return;
        std::wstring shown = text;
        // Poll 50 shows one dot and poll 450 nine; at poll 500 the remainder is 0 and the bare
        // text returns.
        for (int i = 0; i < (polls / kTicksPerDot) % 10; ++i)
            shown += L" .";
        panel.SetFirstText(shown);
    };
    const bool shown = RunDialogWindow(window.title, panel, options);
    // Without a window the upload runs to its end; an end request for the program aborts it.
    while (!over && poll(data, shown))
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

} // namespace platform::sdl
