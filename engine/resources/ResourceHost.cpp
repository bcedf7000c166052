/*
 * Keeps the newest host in one atomic pointer; a destroyed host clears it only while it is still
 * the one stored, so a newer host stays reachable.
 */
#include "engine/resources/ResourceHost.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<ResourceHost*> gCurrentHost{nullptr};
}

ResourceHost::ResourceHost() { gCurrentHost = this; }

ResourceHost::~ResourceHost()
{
    ResourceHost* self = this;
    gCurrentHost.compare_exchange_strong(self, nullptr);
}

ResourceHost* ResourceHost::Current() { return gCurrentHost; }

} // namespace Engine
