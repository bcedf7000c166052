/*
 * Keeps two kinds of notes on a surface: the device with drawing still pending for it, and the
 * rectangles written to it since they were last taken. Writes are recorded only after WatchWrites,
 * and TakeWrites hands them over and starts afresh. One mutex guards the rectangles and the device
 * list, while the pending device is an atomic used without it.
 */
#include "platform/Direct3DSurfaceNotes.h"

#include "platform/Direct3D.h"
#include "platform/DirectDrawInternal.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform::dd {
namespace {

// Beyond a few rectangles the device draws its next scene whole anyway.
constexpr size_t kMostWrites = 16;

// Over the written rectangles of every surface and the list of devices.
std::mutex gMutex;
std::vector<Device3D*> gDevices;

} // namespace

void RegisterDevice(Device3D* device)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices.push_back(device);
}

void UnregisterDevice(const Device3D* device)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices.erase(std::remove(gDevices.begin(), gDevices.end(), device), gDevices.end());
}

void MarkPending(const Surface& surface, Device3D* device)
{
    // Pairs with the acquire load in FinishPendingDrawing: a thread that sees the device also sees
    // what was stored before this mark.
    surface.DeviceNotes().pending.store(device, std::memory_order_release);
}

void UnmarkPending(const Surface& surface, const Device3D* device)
{
    std::atomic<Device3D*>& pending = surface.DeviceNotes().pending;
    Device3D* expected = const_cast<Device3D*>(device);
    // The exchange clears the mark only if it still names this device, so another device's mark
    // survives.
    if (pending.load(std::memory_order_relaxed) == expected)
        pending.compare_exchange_strong(expected, nullptr);
}

void FinishPendingDrawing(const Surface& surface)
{
    if (Device3D* device = surface.DeviceNotes().pending.load(std::memory_order_acquire))
        device->FinishPending();
}

void FinishDrawingWithPalette(const Palette& palette)
{
    // Copied so that no device finishes under gMutex, which is not recursive.
    std::vector<Device3D*> devices;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        devices = gDevices;
    }
    for (Device3D* device : devices)
        device->FinishPendingWith(palette);
}

void WatchWrites(const Surface& surface)
{
    SurfaceDeviceNotes& notes = surface.DeviceNotes();
    std::lock_guard<std::mutex> lock(gMutex);
    notes.watched = true;
    notes.writtenAll = false;
    notes.written.clear();
}

void NoteWrite(const Surface& surface, const DDRect* rect)
{
    SurfaceDeviceNotes& notes = surface.DeviceNotes();
    if (!notes.watched.load())
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    if (notes.writtenAll)
        return;
    // A null rectangle counts as the whole surface, as does a seventeenth after sixteen are held.
    if (!rect || notes.written.size() == kMostWrites) {
        notes.writtenAll = true;
        notes.written.clear();
        return;
    }
    notes.written.push_back(*rect);
}

// False means unwatched or written beyond the list; true with no rectangles means nothing was
// written.
bool TakeWrites(const Surface& surface, std::vector<DDRect>& rects)
{
    SurfaceDeviceNotes& notes = surface.DeviceNotes();
    std::lock_guard<std::mutex> lock(gMutex);
    rects.clear();
    if (!notes.watched.load())
        return false;
    const bool known = !notes.writtenAll;
    rects.swap(notes.written);
    notes.writtenAll = false;
    return known;
}

void ForgetSurface(const Surface& surface)
{
    SurfaceDeviceNotes& notes = surface.DeviceNotes();
    notes.pending = nullptr;
    std::lock_guard<std::mutex> lock(gMutex);
    notes.watched = false;
    notes.written.clear();
}

} // namespace platform::dd
