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
