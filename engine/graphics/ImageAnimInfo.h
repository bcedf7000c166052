#pragma once

#include <vector>

namespace Engine {

// How an image animates through its cels.
class ImageAnimInfo {
public:
    int mAnimType = 0; // an AnimType
    int mFrameDelay = 1; // delay of every frame without a delay of its own
    int mNumCels = 1; // frames in the animation
    std::vector<int> mPerFrameDelay; // empty: every frame waits mFrameDelay
    std::vector<int> mFrameMap; // empty: frame n shows cel n
    int mTotalAnimTime = 0; // sum of the frame delays, set by Compute

    // Finishes a description after type, delays and frame map were filled in.
    void Compute(int numCels, int beginFrameTime, int endFrameTime);
};

} // namespace Engine
