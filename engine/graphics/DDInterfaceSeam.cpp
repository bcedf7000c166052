#include "engine/graphics/DDInterfaceSeam.h"

#include <algorithm>

namespace Engine {
namespace DisplaySeam {

namespace {

DisplaySettings& StandInSettings()
{
    static DisplaySettings settings;
    return settings;
}

} // namespace

DisplaySettings& GetDisplaySettings(AppBase*) { return StandInSettings(); }

void HardwareTestFinished(AppBase*) {}

StandInWindow& GetStandInWindow()
{
    static StandInWindow window;
    return window;
}

void GetClientOrigin(AppBase*, platform::dd::WindowHandle, int& x, int& y)
{
    x = GetStandInWindow().mClientX;
    y = GetStandInWindow().mClientY;
}

void SetClientArea(AppBase*, platform::dd::WindowHandle, int x, int y, int width, int height)
{
    // The stand-in window has no frame.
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
