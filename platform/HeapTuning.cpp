#include "platform/HeapTuning.h"

#include <malloc.h>

namespace platform {

void KeepFreedPictureMemory()
{
    // Blocks below 32 MiB come from the heap (a full-screen picture is 2-8 MiB), and up to 64 MiB
    // freed at its top stay there rather than going back to the system.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
