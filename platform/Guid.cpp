/*
 * Produces 16-byte identifiers, taking queued ones first and random bytes once the queue is empty.
 * The queue and its mutex live in one shared object that each function locks before touching.
 */
#include "platform/Guid.h"

#include <deque>
#include <mutex>
#include <random>
#include <sys/random.h>

namespace platform {
namespace {

struct GivenGuids {
    std::mutex lock;
    std::deque<GuidBytes> queue;
};

GivenGuids& Given()
{
    // Built on first use, so it is ready even for callers running during static initialization.
    static GivenGuids given;
    return given;
}

} // namespace

GuidBytes NewGuid()
{
    {
        GivenGuids& given = Given();
        std::lock_guard<std::mutex> hold(given.lock);
        if (!given.queue.empty()) {
            GuidBytes bytes = given.queue.front();
            given.queue.pop_front();
            return bytes;
        }
    }
    GuidBytes bytes{};
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked, so filled carries the progress. If it stops
    // after 10 bytes, the fallback below fills only indexes 10 to 15.
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled < bytes.size()) {
        // No system entropy (a very old kernel): the library's generator still gives distinct values.
        std::random_device device;
        for (size_t i = filled; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(device());
    }
    return bytes;
}

void GiveGuids(const std::vector<GuidBytes>& guids)
{
    GivenGuids& given = Given();
    std::lock_guard<std::mutex> hold(given.lock);
    given.queue.insert(given.queue.end(), guids.begin(), guids.end());
}

void ClearGivenGuids()
{
    GivenGuids& given = Given();
    std::lock_guard<std::mutex> hold(given.lock);
    given.queue.clear();
}

} // namespace platform
