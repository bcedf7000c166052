/*
 * Messages enter at the back and leave from the front, and dropping happens on entry, so Take
 * hands out whatever was let in.
 */
#include "engine/app/DeferredMessageQueue.h"

#include "platform/WindowsMessages.h"

namespace Engine {

namespace {

bool IsColourOrDisplayChange(uint32_t message)
{
    return message == platform::WM_SYSCOLORCHANGE || message == platform::WM_DISPLAYCHANGE;
}

} // namespace

bool DeferredMessageQueue::Queue(const DeferredMessage& msg)
{
    // Looking at the last entry is enough: nothing is appended behind a close, so a queued close
    // stays last.
    if (!mMessages.empty() && mMessages.back().mMessage == platform::WM_CLOSE)
        return false;
    // Timer, mouse, timer keeps both timers; timer, timer keeps the first.
    if (msg.mMessage == platform::WM_TIMER && !mMessages.empty() && mMessages.back().mMessage == platform::WM_TIMER)
        return false;
    if (IsColourOrDisplayChange(msg.mMessage)) {
        for (const DeferredMessage& queued : mMessages)
            if (IsColourOrDisplayChange(queued.mMessage))
                return false;
    }
    mMessages.push_back(msg);
    return true;
}

bool DeferredMessageQueue::Take(DeferredMessage& msg)
{
    if (mMessages.empty())
        return false;
    msg = mMessages.front();
    mMessages.pop_front();
    return true;
}

} // namespace Engine
