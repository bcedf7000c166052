#include "platform/Direct3DSurfaceNotes.h"

#include "platform/Direct3D.h"
#include "platform/DirectDrawInternal.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform::dd {
namespace {

struct Notes {
    Device3D* pending = nullptr;
    bool watched = false;
    bool writtenAll = false;
    std::vector<DDRect> written;
};

// Beyond a few rectangles the device draws its next scene whole anyway.
constexpr size_t kMostWrites = 16;

std::mutex gMutex;
std::unordered_map<const Surface*, Notes> gNotes;
// How many surfaces are pending or watched: blits, locks and reads of other surfaces look no
// further while there are none.
std::atomic<int> gPending{0};
std::atomic<int> gWatched{0};

} // namespace

void MarkPending(const Surface& surface, Device3D* device)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Notes& notes = gNotes[&surface];
    if (!notes.pending)
        ++gPending;
    notes.pending = device;
}

void UnmarkPending(const Surface& surface, const Device3D* device)
{
    std::lock_guard<std::mutex> lock(gMutex);
    auto found = gNotes.find(&surface);
    if (found != gNotes.end() && found->second.pending == device) {
        found->second.pending = nullptr;
        --gPending;
    }
}

void FinishPendingDrawing(const Surface& surface)
{
    if (gPending.load() == 0)
        return;
    Device3D* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto found = gNotes.find(&surface);
        if (found != gNotes.end())
            device = found->second.pending;
    }
    if (device)
        device->FinishPending();
}

void FinishDrawingWithPalette(const Palette& palette)
{
    if (gPending.load() == 0)
        return;
    std::vector<Device3D*> devices;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        for (const auto& [surface, notes] : gNotes)
            if (notes.pending && std::find(devices.begin(), devices.end(), notes.pending) == devices.end())
                devices.push_back(notes.pending);
    }
    for (Device3D* device : devices)
        device->FinishPendingWith(palette);
}

void WatchWrites(const Surface& surface)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Notes& notes = gNotes[&surface];
    if (!notes.watched)
        ++gWatched;
    notes.watched = true;
    notes.writtenAll = false;
    notes.written.clear();
}

void NoteWrite(const Surface& surface, const DDRect* rect)
{
    if (gWatched.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    auto found = gNotes.find(&surface);
    if (found == gNotes.end() || !found->second.watched || found->second.writtenAll)
        return;
    Notes& notes = found->second;
    if (!rect || notes.written.size() == kMostWrites) {
        notes.writtenAll = true;
        notes.written.clear();
        return;
    }
    notes.written.push_back(*rect);
}

bool TakeWrites(const Surface& surface, std::vector<DDRect>& rects)
{
    std::lock_guard<std::mutex> lock(gMutex);
    rects.clear();
    auto found = gNotes.find(&surface);
    if (found == gNotes.end() || !found->second.watched)
        return false;
    Notes& notes = found->second;
    const bool known = !notes.writtenAll;
    rects.swap(notes.written);
    notes.writtenAll = false;
    return known;
}

void ForgetSurface(const Surface& surface)
{
    std::lock_guard<std::mutex> lock(gMutex);
    auto found = gNotes.find(&surface);
    if (found == gNotes.end())
        return;
    if (found->second.pending)
        --gPending;
    if (found->second.watched)
        --gWatched;
    gNotes.erase(found);
}

} // namespace platform::dd
