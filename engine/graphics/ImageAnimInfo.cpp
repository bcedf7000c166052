/*
 * Completes an animation description by settling the frame count, the delay of each frame and the
 * total time. The frame map comes first, because its length decides how many delays are needed.
 */
#include "engine/graphics/ImageAnimInfo.h"

#include "engine/graphics/DrawMode.h"

#include <algorithm>

namespace Engine {

void ImageAnimInfo::Compute(int numCels, int beginFrameTime, int endFrameTime)
{
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);

    if (mAnimType == ANIMTYPE_PINGPONG && numCels > 1) {
        mFrameMap.clear();
        for (int i = 0; i < numCels; ++i)
            mFrameMap.push_back(i);
        // The way back leaves out both end cels so they do not show twice in a row: 4 cels give 0,
        // 1, 2, 3, 2, 1.
        for (int i = numCels - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());

    if (beginFrameTime > 0) {
        if (mPerFrameDelay.empty())
            mPerFrameDelay.resize(1, 0);
        mPerFrameDelay[0] = beginFrameTime;
    }
    if (endFrameTime > 0) {
        size_t last = static_cast<size_t>(mNumCels - 1);
        if (mPerFrameDelay.size() < last + 1)
            mPerFrameDelay.resize(last + 1, 0);
        mPerFrameDelay[last] = endFrameTime;
    }

    if (mPerFrameDelay.empty()) {
        mTotalAnimTime = mNumCels * mFrameDelay;
    } else {
        mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
        mTotalAnimTime = 0;
        for (int& delay : mPerFrameDelay) {
            // Entries without a delay take the common one: with delay 10, 4 frames and a first
            // frame of 50, the total is 80.
            if (delay < 1)
                delay = mFrameDelay;
            mTotalAnimTime += delay;
        }
    }

    if (!mFrameMap.empty())
        mFrameMap.resize(static_cast<size_t>(mNumCels));
}

} // namespace Engine
