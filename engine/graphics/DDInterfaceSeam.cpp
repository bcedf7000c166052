#include "engine/graphics/DDInterfaceSeam.h"

#include "engine/graphics/NativeDisplay.h"
#include "platform/Settings.h"

#include <algorithm>

namespace Engine {

bool DDInterfaceSeam::RegistryWriteString(const std::string& name, const std::string& text)
{
    std::string key = GetDisplaySettings().mRegistryKey;
    // Trailing separators go first, so a key made of nothing but slashes counts as no key and
    // false is returned without touching the settings store.
    while (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    if (key.empty())
        return false;
    std::string path = "SOFTWARE\\" + key;
    std::string value = name;
    // A name may carry subkeys: what precedes its last backslash joins the path, the rest names
    // the value. Key "Company\Product" and name "Test3D\RuntimeError" give path
    // SOFTWARE\Company\Product\Test3D and value RuntimeError.
    if (size_t slash = name.rfind('\\'); slash != std::string::npos) {
        path += "\\" + name.substr(0, slash);
        value = name.substr(slash + 1);
    }
    return platform::GetSettingsStore().SetString(path, value, text);
}

namespace DisplaySeam {

namespace {

// Serves the display while it has no application: the settings and the window are records
// that tests fill in; images go to the images' own stand-in.
class StandInDisplaySeam : public DDInterfaceSeam {
public:
    StandInDisplaySeam() : DDInterfaceSeam(false) { }

    DisplaySettings mSettings;
    StandInWindow mWindow;

    DisplaySettings GetDisplaySettings() override { return mSettings; }
    void SetVSyncBroken(bool broken) override { mSettings.mVSyncBroken = broken; }
    void SetPresentationRect(const Rect& rect) override { mSettings.mPresentationRect = rect; }
    void HardwareTestFinished() override { }
    bool IsMinimized() override { return mWindow.mMinimized; }
    void GetClientOrigin(platform::dd::WindowHandle, int& x, int& y) override
    {
        x = mWindow.mClientX;
        y = mWindow.mClientY;
    }
    void SetClientArea(platform::dd::WindowHandle, int x, int y, int width, int height) override
    {
        mWindow.mClientX = std::max(x, 0);
        mWindow.mClientY = std::max(y, 0);
        mWindow.mClientWidth = width;
        mWindow.mClientHeight = height;
    }

    void AddMemoryImage(MemoryImage* image) override { AppSeam::AddMemoryImage(nullptr, image); }
    void RemoveMemoryImage(MemoryImage* image) override { AppSeam::RemoveMemoryImage(nullptr, image); }
    bool HasMemoryImage(MemoryImage* image) override { return AppSeam::HasMemoryImage(nullptr, image); }
    bool UsesHardware3D() override { return false; }
    NativeDisplay* GetDisplay() override { return AppSeam::GetDisplay(nullptr); }
    void DropTexture(MemoryImage*) override { }
    bool ReadBackTexture(MemoryImage*) override { return false; }
};

StandInDisplaySeam& StandIn()
{
    static StandInDisplaySeam seam;
    return seam;
}

} // namespace

DDInterfaceSeam& Of(DDInterfaceSeam* app) { return app ? *app : StandIn(); }

DisplaySettings GetDisplaySettings(DDInterfaceSeam* app) { return Of(app).GetDisplaySettings(); }

void HardwareTestFinished(DDInterfaceSeam* app) { Of(app).HardwareTestFinished(); }

void GetClientOrigin(DDInterfaceSeam* app, platform::dd::WindowHandle window, int& x, int& y)
{
    Of(app).GetClientOrigin(window, x, y);
}

void SetClientArea(DDInterfaceSeam* app, platform::dd::WindowHandle window, int x, int y, int width, int height)
{
    Of(app).SetClientArea(window, x, y, width, height);
}

DisplaySettings& GetStandInSettings() { return StandIn().mSettings; }

StandInWindow& GetStandInWindow() { return StandIn().mWindow; }

void ResetStandIn()
{
    // Both records are assigned in place, so references a test already holds stay valid and see
    // the defaults.
    StandIn().mSettings = DisplaySettings();
    StandIn().mWindow = StandInWindow();
}

} // namespace DisplaySeam
} // namespace Engine
