/*
 * Runs the message loop shared by the back ends: records enter one locked queue from posts,
 * back-end events, timers and mouse tracking, and GetMessage hands them out oldest first, pumping
 * and sleeping when it is empty. The lock covers the queue alone; the timer map and the cursor
 * count have none, so they belong to the main thread.
 */
#include "platform/Window.h"

#include "platform/Clock.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Signed distance between two wrapping millisecond ticks.
int32_t TickDiff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

} // namespace

void Window::PostMessage(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    mQueue.push_back({message, wparam, lparam});
}

// The batch goes in under one lock, so records posted by another thread cannot land in the middle
// of it.
void Window::PostMessages(const InputTranslator::Messages& records)
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    mQueue.insert(mQueue.end(), records.begin(), records.end());
}

// On an empty queue `out` is left as it was.
bool Window::PeekMessage(MessageRecord& out, bool remove)
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    if (mQueue.empty())
        return false;
    out = mQueue.front();
    if (remove)
        mQueue.pop_front();
    return true;
}

size_t Window::QueuedMessageCount() const
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    return mQueue.size();
}

bool Window::IsQueued(uint32_t message) const
{
    std::lock_guard<std::mutex> hold(mQueueLock);
    return std::any_of(
        mQueue.begin(), mQueue.end(), [message](const MessageRecord& r) { return r.message == message; });
}

bool Window::GetMessage(MessageRecord& out)
{
    for (;;) {
        if (PeekMessage(out))
            return true;
        Pump();
        if (PeekMessage(out))
            return true;
        // The wait ends by the time the next timer is due; the loop then pumps again, which is
        // what posts that timer's message.
        if (!WaitForEvents(TimeToNextTimer()))
            return false;
    }
}

void Window::Pump()
{
    PumpEvents();
    PostDueTimers();
    PostMessages(mInput.Tick());
}

// Setting an id that already runs replaces its period and restarts the count from now.
void Window::SetTimer(uintptr_t id, uint32_t periodMs) { mTimers[id] = {periodMs, GetClock().Ticks() + periodMs}; }

void Window::KillTimer(uintptr_t id)
{
    mTimers.erase(id);
    // A timer's message still queued is taken back, as Windows does.
    std::lock_guard<std::mutex> hold(mQueueLock);
    std::erase_if(mQueue, [id](const MessageRecord& r) { return r.message == WM_TIMER && r.wparam == id; });
}

uint32_t Window::TimeToNextTimer() const
{
    uint32_t best = std::numeric_limits<uint32_t>::max();
    const uint32_t now = GetClock().Ticks();
    for (const auto& [id, timer] : mTimers) {
        // The signed difference survives the tick counter's wrap: due at 5 with now at 0xFFFFFFFB
        // leaves 10 ms. It holds for distances below 2^31 ms.
        const int32_t left = TickDiff(timer.dueTick, now);
        best = std::min(best, left <= 0 ? 0u : static_cast<uint32_t>(left));
    }
    return best;
}

// With a period of 100, due at 1000 and looked at only at 1350, a timer posts one message and is
// next due at 1450. A period of 0 counts as 1 ms, so the timer does not remain due within the same
// tick.
void Window::PostDueTimers()
{
    const uint32_t now = GetClock().Ticks();
    for (auto& [id, timer] : mTimers) {
        if (TickDiff(now, timer.dueTick) < 0)
            continue;
        // Timer messages do not pile up: a late timer gives one message, and the next period
        // counts from now.
        timer.dueTick = now + std::max<uint32_t>(timer.periodMs, 1);
        std::lock_guard<std::mutex> hold(mQueueLock);
        const bool pending = std::any_of(mQueue.begin(), mQueue.end(),
            [id = id](const MessageRecord& r) { return r.message == WM_TIMER && r.wparam == id; });
        if (!pending)
            mQueue.push_back({WM_TIMER, id, 0});
    }
}

int Window::ShowCursor(bool show)
{
    const bool before = CursorDisplayed();
    mCursorDisplayCount += show ? 1 : -1;
    // The back end hears only of crossings: 0 to -1 reports hidden, while -1 to -2 reports
    // nothing.
    if (CursorDisplayed() != before)
        OnCursorDisplayChanged(CursorDisplayed());
    return mCursorDisplayCount;
}

void Window::TrackMouseEvent(uint32_t flags, uint32_t hoverTimeMs)
{
    PostMessages(mInput.TrackMouse(flags, hoverTimeMs));
}

void Window::PostActivation(bool active)
{
    if (active) {
        PostMessages({{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}});
    } else {
        PostMessages({{WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0}, {WM_KILLFOCUS, 0, 0}});
    }
}

} // namespace platform
