#pragma once

// What the images need of the application object, in one small seam. With an
// application the calls go to it; without one (tools and tests that make images
// before or without an application) a stand-in serves: a process-wide image set
// under a lock, the 2-D path (no hardware 3-D), a 32-bit display format. The
// additive clamp table is the seam's own until the application keeps one.

#include <cstdint>

namespace Engine {

class AppBase;
class MemoryImage;
class NativeDisplay;

namespace AppSeam {

// The global application object (null while none exists).
AppBase* GetApplication();

// Insert into / erase from the application's set of memory images (under the display lock).
void AddMemoryImage(AppBase* app, MemoryImage* image);
void RemoveMemoryImage(AppBase* app, MemoryImage* image);
// Whether an image is currently registered (for tests and the image report).
bool HasMemoryImage(AppBase* app, MemoryImage* image);

// The display draws through Direct3D.
bool UsesHardware3D(AppBase* app);

// The display interface's pixel format; null when there is no display.
NativeDisplay* GetDisplay(AppBase* app);

// Asks the display to drop the image's 3-D texture (nothing without a display).
void DropTexture(AppBase* app, MemoryImage* image);

// Asks the 3-D interface to read the image's texture back into its bits; false when it cannot.
bool ReadBackTexture(AppBase* app, MemoryImage* image, uint32_t* bits);

// The 512-entry table mapping a channel sum to min(sum, 255).
const uint8_t* GetClampTable(AppBase* app);

} // namespace AppSeam
} // namespace Engine
