#include "engine/graphics/ApplicationSeam.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/NativeDisplay.h"

#include <mutex>
#include <set>

namespace Engine {
namespace AppSeam {

namespace {

struct StandInApplication {
    std::recursive_mutex mLock;
    std::set<MemoryImage*> mMemoryImages;
    uint8_t mClampTable[512];

    StandInApplication()
    {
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

AppBase* GetApplication() { return gApplication; }

void AddMemoryImage(AppBase* application, MemoryImage* image)
{
    if (application) {
        application->AddMemoryImage(image);
        return;
    }
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    app.mMemoryImages.insert(image);
}

void RemoveMemoryImage(AppBase* application, MemoryImage* image)
{
    if (application) {
        application->RemoveMemoryImage(image);
        return;
    }
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    app.mMemoryImages.erase(image);
}


bool HasMemoryImage(AppBase* application, MemoryImage* image)
{
    if (application)
        return application->mMemoryImages.count(image) != 0;
    StandInApplication& app = StandIn();
    std::lock_guard<std::recursive_mutex> lock(app.mLock);
    return app.mMemoryImages.count(image) != 0;
}

bool UsesHardware3D(AppBase* application) { return application && application->UsesHardware3D(); }

NativeDisplay* GetDisplay(AppBase* application)
{
    if (application && application->mDDInterface)
        return application->mDDInterface;
    // The headless stand-in display: 32-bit, 8 bits a channel, red above green above blue.
    static NativeDisplay display = NativeDisplay::Rgb888();
    return &display;
}

void DropTexture(AppBase* application, MemoryImage* image)
{
    if (application)
        application->DropTexture(image);
}

bool ReadBackTexture(AppBase* application, MemoryImage* image, uint32_t*)
{
    // The 3-D interface writes the texture's pixels into the image's (just allocated) bits.
    if (!application || !application->mDDInterface || !application->mDDInterface->mD3DInterface)
        return false;
    return application->mDDInterface->mD3DInterface->RecoverBits(image);
}

const uint8_t* GetClampTable(AppBase*) { return StandIn().mClampTable; }

} // namespace AppSeam
} // namespace Engine
