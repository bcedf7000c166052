#pragma once
// A display in 3-D mode on the headless layer and the software 3-D device, for the texture,
// drawing and hardware-test tests.
#include "DDTestDisplay.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "platform/Settings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace D3DTest {

constexpr const char* kRegistryKey = "Tovak\\Test";
constexpr const char* kTest3DKey = "SOFTWARE\\Tovak\\Test\\Test3D";

class Display3D {
public:
    explicit Display3D(const platform::dd::DisplayConfig& config = platform::dd::DisplayConfig(), bool windowed = true,
        int width = 320, int height = 240)
        : mDisplay(config)
    {
        platform::ResetSettingsStore();
        mDisplay.Settings().mWidth = width;
        mDisplay.Settings().mHeight = height;
        mDisplay.Settings().mRegistryKey = kRegistryKey;
        mDisplay->mIs3D = true;
        mResult = mDisplay->Init(nullptr, windowed);
    }
    ~Display3D()
    {
        platform::dd::EnableCallLog(false);
        platform::ResetSettingsStore();
    }
    Engine::DDInterface* operator->() { return mDisplay.operator->(); }
    Engine::D3DInterface& D3D() { return *mDisplay->mD3DInterface; }
    Engine::DDImage& Screen() { return *mDisplay->GetScreenImage(); }
    Engine::DisplaySettings& Settings() { return mDisplay.Settings(); }
    int Result() const { return mResult; }
    // The draw surface as 0xFFRRGGBB, after the frame's scene was ended.
    std::vector<uint32_t> Frame()
    {
        mDisplay->mD3DInterface->EndScene();
        std::vector<uint32_t> argb;
        EXPECT_TRUE(mDisplay->mDrawSurface->ReadPixels(argb));
        return argb;
    }

private:
    DDTest::Display mDisplay;
    int mResult = -1;
};

// The call log's lines that start with `prefix`.
inline std::vector<std::string> LinesStarting(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
        [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return out;
}

// A width x height image whose pixel at (x, y) is `pixel(x, y)`.
template <typename Pixel>
void Fill(Engine::MemoryImage& image, int width, int height, Pixel pixel)
{
    std::vector<uint32_t> bits(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    image.SetBits(bits.data(), width, height);
}

} // namespace D3DTest
