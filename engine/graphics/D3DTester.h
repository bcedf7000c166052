#pragma once

// The hardware test that decides whether the display may draw through 3-D: it identifies the
// adapter, checks its video memory, its driver and texture formats, then draws five small scenes
// and reads them back. The outcome is a failure reason (3-D must not be used) and a warning (3-D
// is not recommended), kept in the registry under "Test3D" while the adapter stays the same.

#include "platform/Direct3D.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

class DDInterfaceSeam;

// The pixels read back from the test's render target, as 0xAARRGGBB.
class D3DTestImage {
public:
    std::unique_ptr<uint32_t[]> mBits;
    int mWidth = 0;
    int mHeight = 0;

    D3DTestImage() = default;
    D3DTestImage(D3DTestImage&&) = default;
    D3DTestImage& operator=(D3DTestImage&&) = default;
    virtual ~D3DTestImage() = default;
    void Create(int width, int height);
    uint32_t At(int x, int y) const { return mBits[static_cast<size_t>(y) * mWidth + x]; }
};

// Whether the test textures are "A8R8G8B8" (else "A4R4G4B4").
extern bool gD3DTestTexturesA8R8G8B8;

// The adapter as Direct3D 8 identifies it; false when that library or its answer is missing.
bool GetD3D8AdapterIdentifier(platform::dd::Guid& guid, std::string& driver, std::string& description);

class D3DTester {
public:
    class TestException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    platform::dd::DirectDraw* mDD7 = nullptr;
    platform::dd::Surface* mRenderTarget = nullptr;
    platform::dd::Surface* mTexture1 = nullptr;
    platform::dd::Surface* mTexture2 = nullptr;
    platform::dd::Direct3D* mD3D = nullptr;
    platform::dd::Device3D* mD3DDevice = nullptr;
    std::string mRegistryKey; // the "Test3D" key path while it is open, else empty
    platform::dd::Guid mAdapterIdentifier;
    std::string mDriverName;
    std::string mAdapterDescription;
    D3DTestImage mTestImage;
    std::string mFailureReason; // why 3-D must not be used; empty when it may
    std::string mWarning; // why 3-D is not recommended; empty when it is
    int mMinVidMemory = 0; // megabytes
    int mRecVidMemory = 0;
    bool mUseRegistry = true;
    bool mResultsToStore = false;
    bool mFreshResults = false; // the outcome was produced now, not read from the registry
    int mDriverYear = 0;

    explicit D3DTester(DDInterfaceSeam* app = nullptr);
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetVidMemoryConstraints(int minimumMegabytes, int recommendedMegabytes);
    void Run(platform::dd::WindowHandle window, platform::dd::DirectDraw* directDraw7);
    void Release();
    void ThrowOnFailure(platform::dd::Result result, const char* name);
    bool Setup(platform::dd::WindowHandle window, platform::dd::DirectDraw* directDraw7);
    bool ReadStoredResults();
    bool IsSupportedCard(const std::string& description);
    void RunTests();
    void DrawTestImage(const D3DTestImage& image, platform::dd::Surface* texture, int x, int y, uint32_t color);
    void CopyTarget();

private:
    // One scene: blend factors by name, the images drawn (with their vertex colours), the colour
    // expected in the top-left corner and the two texts.
    struct Scene;
    // Runs `draw` (which begins the scene), ends the scene and reads the target back; a failure
    // becomes the failure reason (false).
    template <typename Draw>
    bool DrawScene(Draw draw);
    bool RunScene(const Scene& scene);
    bool RunClipScene();
    void BeginTestScene(const char* srcBlendName, uint32_t srcBlend, const char* destBlendName, uint32_t destBlend);
    void WriteResults();

    DDInterfaceSeam* mApp;
};

} // namespace Engine
