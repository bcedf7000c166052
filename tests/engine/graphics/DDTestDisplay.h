#pragma once
// A display on the headless DirectDraw-shaped layer, for the display, surface image and
// cursor tests.
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "platform/Clock.h"
#include "platform/DirectDrawEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DDTest {

// The screen set-ups the tests run on: a 32-bit desktop in either channel order, and 16-bit
// full-screen modes in 5-6-5 and 5-5-5.
struct Setup {
    const char* mName;
    platform::dd::Layout mDesktop;
    platform::dd::Layout mSixteenBit;
    bool mWindowed;
    int mBits; // bits per pixel of the resulting screen
};

inline const Setup kSetups[] = {
    {"XRGB8888", platform::dd::Layout::XRGB8888, platform::dd::Layout::RGB565, true, 32},
    {"XBGR8888", platform::dd::Layout::XBGR8888, platform::dd::Layout::RGB565, true, 32},
    {"RGB565", platform::dd::Layout::XRGB8888, platform::dd::Layout::RGB565, false, 16},
    {"XRGB1555", platform::dd::Layout::XRGB8888, platform::dd::Layout::XRGB1555, false, 16},
};

// Resets the layer and the stand-in application, and owns the display under test.
class Display {
public:
    explicit Display(const platform::dd::DisplayConfig& config = platform::dd::DisplayConfig())
    {
        platform::dd::ResetDisplayEnvironment(config);
        Engine::DisplaySeam::ResetStandIn();
        mDisplay = std::make_unique<Engine::DDInterface>(nullptr);
    }
    ~Display()
    {
        mDisplay.reset();
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        platform::SetClock(nullptr);
    }
    Engine::DDInterface* operator->() { return mDisplay.get(); }
    Engine::DDInterface& operator*() { return *mDisplay; }
    Engine::DisplaySettings& Settings() { return Engine::DisplaySeam::GetStandInSettings(); }

private:
    std::unique_ptr<Engine::DDInterface> mDisplay;
};

inline platform::dd::DisplayConfig ConfigFor(const Setup& setup)
{
    platform::dd::DisplayConfig config;
    config.desktopLayout = setup.mDesktop;
    config.sixteenBitLayout = setup.mSixteenBit;
    return config;
}

// The surface's raw pixel values, row by row without the pitch gap.
inline std::vector<uint32_t> Raw(platform::dd::Surface* surface)
{
    std::vector<uint32_t> raw;
    EXPECT_TRUE(surface->ReadRaw(raw));
    return raw;
}

} // namespace DDTest
