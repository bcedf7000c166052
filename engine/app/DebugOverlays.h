#pragma once
// The state of the developer overlays: the font and image of the frame-rate or mouse-position
// overlay and of the demo's remaining-time overlay, made on first use, and the frame-rate count.
#include "engine/graphics/DDImage.h"
#include "engine/graphics/Font.h"
#include "engine/toolbox/HighResTimer.h"

#include <cstdint>
#include <memory>

namespace Engine {

struct DebugOverlays {
    std::unique_ptr<Font> mFont;
    std::unique_ptr<DDImage> mImage;
    std::unique_ptr<Font> mDemoFont;
    std::unique_ptr<DDImage> mDemoImage;
    HighResTimer mStopwatch;
    int mFrames = 0;
    int mValue = 0;
    bool mFirstMeasurement = true;
    uint32_t mLastDemoDraw = 0;
    bool mDemoDrawn = false;
};

} // namespace Engine
