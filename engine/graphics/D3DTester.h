#pragma once

// The hardware test that decides whether the display may draw through 3-D. Only its outline
// exists so far: it reports that the test is not available, which keeps 3-D off.

#include "platform/DirectDraw.h"

#include <string>

namespace Engine {

class D3DTester {
public:
    std::string mFailureReason; // why 3-D must not be used; empty when it may
    std::string mWarning; // why 3-D is not recommended; empty when it is
    bool mResultsFromStore = false; // the outcome came from the stored results, not a run now

    void SetVidMemoryConstraints(int minimumMegabytes, int recommendedMegabytes);
    bool Run(platform::dd::WindowHandle window, platform::dd::DirectDraw* directDraw7);

private:
    int mMinVidMemory = 0;
    int mRecVidMemory = 0;
};

} // namespace Engine
