#include "engine/graphics/D3DTester.h"

namespace Engine {

void D3DTester::SetVidMemoryConstraints(int minimumMegabytes, int recommendedMegabytes)
{
    mMinVidMemory = minimumMegabytes;
    mRecVidMemory = recommendedMegabytes;
}

bool D3DTester::Run(platform::dd::WindowHandle, platform::dd::DirectDraw*)
{
    mResultsFromStore = false;
    mWarning.clear();
    mFailureReason = "The hardware test is not available.";
    return false;
}

} // namespace Engine
