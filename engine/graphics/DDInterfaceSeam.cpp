#include "engine/graphics/DDInterfaceSeam.h"

#include "engine/app/AppBase.h"
#include "platform/Window.h"

#include <algorithm>

namespace Engine {
namespace DisplaySeam {

namespace {

DisplaySettings& StandInSettings()
{
    static DisplaySettings settings;
    return settings;
}

// The application's window, when there is an application with one.
platform::Window* WindowOf(AppBase* app) { return app ? app->GetWindow() : nullptr; }

} // namespace

DisplaySettings& GetDisplaySettings(AppBase*) { return StandInSettings(); }

void HardwareTestFinished(AppBase* app)
{
    if (app)
        app->HardwareTestFinished();
}

StandInWindow& GetStandInWindow()
{
    static StandInWindow window;
    return window;
}

void GetClientOrigin(AppBase* app, platform::dd::WindowHandle, int& x, int& y)
{
    if (platform::Window* window = WindowOf(app)) {
        platform::WindowPoint origin = window->Position();
        x = origin.x;
        y = origin.y;
        return;
    }
    x = GetStandInWindow().mClientX;
    y = GetStandInWindow().mClientY;
}

void SetClientArea(AppBase* app, platform::dd::WindowHandle, int x, int y, int width, int height)
{
    if (platform::Window* window = WindowOf(app)) {
        // The frame's top-left corner stays on the desktop.
        platform::FrameInsets frame = window->Borders();
        window->SetClientSize(width, height);
        window->SetPosition(std::max(x - frame.left, 0) + frame.left, std::max(y - frame.top, 0) + frame.top);
        return;
    }
    StandInWindow& window = GetStandInWindow();
    window.mClientX = std::max(x, 0);
    window.mClientY = std::max(y, 0);
    window.mClientWidth = width;
    window.mClientHeight = height;
}

void ResetStandIn()
{
    StandInSettings() = DisplaySettings();
    GetStandInWindow() = StandInWindow();
}

} // namespace DisplaySeam
} // namespace Engine
