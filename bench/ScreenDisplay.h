// The display layer with an 800 x 600 32-bit screen, made once, for the benchmarks that draw on
// the screen image as a frame of the game does.
#pragma once

#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "platform/DirectDrawEnvironment.h"

#include <cstdio>
#include <cstdlib>

inline Engine::DDInterface& ScreenDisplay()
{
    static Engine::DDInterface* display = [] {
        platform::dd::ResetDisplayEnvironment();
        Engine::DisplaySeam::ResetStandIn();
        Engine::DisplaySettings& settings = Engine::DisplaySeam::GetStandInSettings();
        settings.mWidth = 800;
        settings.mHeight = 600;
        auto* d = new Engine::DDInterface(nullptr);
        if (d->Init(nullptr, true) != 0) {
            std::fprintf(stderr, "display set-up failed\n");
            std::exit(1);
        }
        return d;
    }();
    return *display;
}

// Two 800 x 600 displays made once each: one drawing through 3-D, one on the 2-D path.
inline Engine::DDInterface& ScreenDisplays(bool threeD)
{
    static Engine::DDInterface* displays[2] = {nullptr, nullptr};
    Engine::DDInterface*& display = displays[threeD ? 1 : 0];
    if (!display) {
        if (!displays[0] && !displays[1]) {
            platform::dd::ResetDisplayEnvironment();
            Engine::DisplaySeam::ResetStandIn();
            Engine::DisplaySettings& settings = Engine::DisplaySeam::GetStandInSettings();
            settings.mWidth = 800;
            settings.mHeight = 600;
        }
        display = new Engine::DDInterface(nullptr);
        display->mIs3D = threeD;
        if (display->Init(nullptr, true) != 0) {
            std::fprintf(stderr, "display set-up failed: %s\n", display->mErrorString.c_str());
            std::exit(1);
        }
    }
    return *display;
}
