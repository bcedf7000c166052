#pragma once

// What the images need of the application object, in one small interface that the
// application implements (the display's seam extends it). Without an application (tools and
// tests that make images before or without one) a stand-in serves: a process-wide image set
// under a lock, the 2-D path (no hardware 3-D), a 32-bit display format. The additive clamp
// table is the seam's own until the application keeps one.

#include <cstdint>

namespace Engine {

class MemoryImage;
class NativeDisplay;

class ApplicationSeam {
public:
    // The newest application made is the one that images made without one register with;
    // stand-ins pass false.
    explicit ApplicationSeam(bool isApplication = true);
    virtual ~ApplicationSeam();

    ApplicationSeam(const ApplicationSeam&) = delete;
    ApplicationSeam& operator=(const ApplicationSeam&) = delete;

    // Insert into / erase from the application's set of memory images (under the display lock).
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
    // Whether an image is currently registered (for tests and the image report).
    virtual bool HasMemoryImage(MemoryImage* image) = 0;

    // The display draws through Direct3D.
    virtual bool UsesHardware3D() = 0;

    // The display interface's pixel format; null when there is no display.
    virtual NativeDisplay* GetDisplay() = 0;

    // Asks the display to drop the image's 3-D texture (nothing without a display).
    virtual void DropTexture(MemoryImage* image) = 0;

    // Asks the 3-D interface to read the image's texture back into its bits; false when it cannot.
    virtual bool ReadBackTexture(MemoryImage* image) = 0;

    // The application object (null while none exists).
    static ApplicationSeam* GetApplication();
};

namespace AppSeam {

// The calls the images make: to the application when there is one, else to the stand-in.
ApplicationSeam* GetApplication();
void AddMemoryImage(ApplicationSeam* app, MemoryImage* image);
void RemoveMemoryImage(ApplicationSeam* app, MemoryImage* image);
bool HasMemoryImage(ApplicationSeam* app, MemoryImage* image);
bool UsesHardware3D(ApplicationSeam* app);
NativeDisplay* GetDisplay(ApplicationSeam* app);
void DropTexture(ApplicationSeam* app, MemoryImage* image);
bool ReadBackTexture(ApplicationSeam* app, MemoryImage* image, uint32_t* bits);

// The 512-entry table mapping a channel sum to min(sum, 255).
const uint8_t* GetClampTable(ApplicationSeam* app);

} // namespace AppSeam
} // namespace Engine
