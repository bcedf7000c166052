/*
 * Logs a surface's writes in a ring of rectangles under a running count, and trims such lists to
 * an area.
 */
#include "platform/DirectDrawDamage.h"

#include <algorithm>

namespace platform::dd {

void DamageLog::Add(const DDRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    mRects[mCount % kKept] = rect;
    ++mCount;
}

void DamageLog::AddAll()
{
    // Counting this too puts every earlier mark below mAllAt, so Since refuses it.
    ++mCount;
    mAllAt = mCount;
}

bool DamageLog::Since(uint64_t since, std::vector<DDRect>& out) const
{
    // With 70 writes logged, mark 6 can be answered (64 rectangles), while for mark 5 the slot was
    // reused by write 69.
    if (since > mCount || since < mAllAt || mCount - since > kKept)
        return false;
    for (uint64_t i = since; i < mCount; ++i)
        out.push_back(mRects[i % kKept]);
    return true;
}

bool LimitDamage(std::vector<DDRect>& rects, const DDRect& area)
{
    int64_t covered = 0;
    size_t kept = 0;
    for (const DDRect& r : rects) {
        const DDRect cut{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
            std::min(r.bottom, area.bottom)};
        if (cut.Width() <= 0 || cut.Height() <= 0)
            continue;
        covered += int64_t{cut.Width()} * cut.Height();
        rects[kept++] = cut;
    }
    rects.resize(kept);
    return covered * 2 <= int64_t{area.Width()} * area.Height();
}

} // namespace platform::dd
