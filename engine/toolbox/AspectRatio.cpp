#include "engine/toolbox/AspectRatio.h"

#include <cstdint>

namespace Engine {

void AspectRatio::Set(int a, int b)
{
    // 64-bit so that the remainder of the most negative int by -1 stays defined.
    int64_t g = a;
    int64_t c = b;
    while (c != 0) {
        const int64_t r = g % c;
        g = c;
        c = r;
    }
    if (g == 0)
        g = 1; // both values 0: nothing to divide by
    mNumerator = static_cast<int>(a / g);
    mDenominator = static_cast<int>(b / g);
}

bool AspectRatio::IsNarrowerThan(const AspectRatio& other) const
{
    const int64_t p = mNumerator, q = mDenominator, a = other.mNumerator, b = other.mDenominator;
    if (q == 0 || b == 0)
        return false;
    return p * b / q < a || p < a * q / b;
}

} // namespace Engine
