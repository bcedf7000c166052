#pragma once
// What the software 3-D device keeps about surfaces beside their pixels: which device's pending
// scene draws with a surface and what was written into a device's target from outside it. Not for
// callers outside the layer.
#include "platform/DirectDrawTypes.h"

#include <cstdint>
#include <vector>

namespace platform::dd {

class Device3D;
class Surface;

// Keeps the list of devices that palette changes ask to draw their pending scenes first.
void RegisterDevice(Device3D* device);
void UnregisterDevice(const Device3D* device);

// Marks `surface` as read or written by `device`'s pending scene, or no longer (null): one whose
// mark is `device` now.
void MarkPending(const Surface& surface, Device3D* device);
void UnmarkPending(const Surface& surface, const Device3D* device);

// Makes `surface` a target whose writes from outside the device are noted, with none so far.
void WatchWrites(const Surface& surface);
// The writes noted since the last call: false when anything may have been written.
bool TakeWrites(const Surface& surface, std::vector<DDRect>& rects);

} // namespace platform::dd
