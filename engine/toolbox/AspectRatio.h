#pragma once
// A width-to-height ratio kept reduced by the greatest common divisor.

namespace Engine {

class AspectRatio {
public:
    AspectRatio() = default;
    AspectRatio(int a, int b) { Set(a, b); }

    // Stores a:b divided by their greatest common divisor; 7:0 gives 1:0 and 0:0 stays 0:0.
    void Set(int a, int b);
    // p:q is narrower than a:b when p·b / q < a or p < a·q / b (truncating integer arithmetic).
    // A ratio with a zero denominator is never narrower, nor is any ratio narrower than one.
    bool IsNarrowerThan(const AspectRatio& other) const;

    int mNumerator = 1;
    int mDenominator = 1;
};

} // namespace Engine
