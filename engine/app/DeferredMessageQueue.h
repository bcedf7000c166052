#pragma once
// The window messages held back for the main loop, in arrival order, with the rules that keep
// the queue from filling with what would only repeat or come after a close.
#include "engine/app/DeferredMessage.h"

#include <cstddef>
#include <list>

namespace Engine {

class DeferredMessageQueue {
public:
    using const_iterator = std::list<DeferredMessage>::const_iterator;

    // Appends the message unless it is dropped: nothing follows a queued close, a timer does not
    // follow a timer, and a colour or display change is not queued while either is waiting.
    // Whether it was queued.
    bool Queue(const DeferredMessage& msg);
    // Takes the oldest message; false when none waits.
    bool Take(DeferredMessage& msg);
    void Clear() { mMessages.clear(); }

    bool empty() const { return mMessages.empty(); }
    std::size_t size() const { return mMessages.size(); }
    const_iterator begin() const { return mMessages.begin(); }
    const_iterator end() const { return mMessages.end(); }

private:
    std::list<DeferredMessage> mMessages;
};

} // namespace Engine
