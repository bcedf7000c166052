#include "engine/graphics/ApplicationSeam.h"

#include "engine/graphics/NativeDisplay.h"

#include <mutex>
#include <set>

namespace Engine {

namespace {

// Not owned: the constructor sets it and the destructor clears it.
ApplicationSeam* gCurrentApplication = nullptr;

struct StandInApplication {
    std::recursive_mutex mLock;
    std::set<MemoryImage*> mMemoryImages;
    uint8_t mClampTable[512];

    StandInApplication()
    {
        // Indexes 0 to 255 map to themselves and higher ones to 255, so 200 + 100 = 300 gives 255.
        for (int i = 0; i < 512; ++i)
            mClampTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);
    }
};

StandInApplication& StandIn()
{
    static StandInApplication app;
    return app;
}

} // namespace

ApplicationSeam::ApplicationSeam(bool isApplication)
{
    if (isApplication)
        gCurrentApplication = this;
}

ApplicationSeam::~ApplicationSeam()
{
    // Only the current application clears the pointer, so destroying an older one leaves its
    // successor in place.
    if (gCurrentApplication == this)
        gCurrentApplication = nullptr;
}

ApplicationSeam* ApplicationSeam::GetApplication() { return gCurrentApplication; }

namespace AppSeam {

ApplicationSeam* GetApplication() { return ApplicationSeam::GetApplication(); }

void AddMemoryImage(ApplicationSeam* application, MemoryImage* image)
{
    if (application) {
        application->AddMemoryImage(image);
        return;
    }
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    // A set, so adding an image twice keeps one entry and a single removal drops it.
    app.mMemoryImages.insert(image);
}

void RemoveMemoryImage(ApplicationSeam* application, MemoryImage* image)
{
    if (application) {
        application->RemoveMemoryImage(image);
        return;
    }
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    app.mMemoryImages.erase(image);
}

bool HasMemoryImage(ApplicationSeam* application, MemoryImage* image)
{
    if (application)
        return application->HasMemoryImage(image);
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    return app.mMemoryImages.count(image) != 0;
}

bool UsesHardware3D(ApplicationSeam* application) { return application && application->UsesHardware3D(); }

NativeDisplay* GetDisplay(ApplicationSeam* application)
{
    if (application)
        if (NativeDisplay* display = application->GetDisplay())
            return display;
    // The headless stand-in display: 32-bit, 8 bits a channel, red above green above blue.
    static NativeDisplay display = NativeDisplay::Rgb888();
    return &display;
}

void DropTexture(ApplicationSeam* application, MemoryImage* image)
{
    if (application)
        application->DropTexture(image);
}

bool ReadBackTexture(ApplicationSeam* application, MemoryImage* image, uint32_t*)
{
    // The 3-D interface writes the texture's pixels into the image's (just allocated) bits.
    return application && application->ReadBackTexture(image);
}

// The same table serves with or without an application. It needs no lock, as it is filled in the
// constructor and handed out as const.
const uint8_t* GetClampTable(ApplicationSeam*) { return StandIn().mClampTable; }

} // namespace AppSeam
} // namespace Engine
