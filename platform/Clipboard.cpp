/*
 * Hands out the installed clipboard service, or one shared in-memory clipboard while the pointer
 * is null; switching services carries no text across.
 */
#include "platform/Clipboard.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<ClipboardService*> gClipboard{nullptr};

ClipboardService& MemoryService()
{
    static MemoryClipboard clipboard;
    return clipboard;
}

} // namespace

ClipboardService& GetClipboard()
{
    ClipboardService* service = gClipboard.load();
    return service ? *service : MemoryService();
}

void SetClipboardService(ClipboardService* service) { gClipboard.store(service); }

} // namespace platform
