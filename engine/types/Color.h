#pragma once

#include <cstdint>

namespace Engine {

// A colour of four signed components, each meant to lie in 0..255. Nothing clamps
// them: out-of-range values bleed into neighbouring bytes when packed.
class Color {
public:
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

    static const Color White;
    static const Color Black;

    // Opaque black.
    Color();
    // Packed 0xAARRGGBB; a packed value with a zero top byte is taken as opaque 0xRRGGBB.
    Color(int packed);
    // Packed 0xRRGGBB with a separate alpha (which may be 0).
    Color(int packedRgb, int alpha);
    Color(int red, int green, int blue);
    Color(int red, int green, int blue, int alpha);

    // The red, green and blue of another colour, fully opaque.
    static Color OpaqueFrom(const Color& other) { return Color(other.mRed, other.mGreen, other.mBlue); }

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }
    int GetAlpha() const { return mAlpha; }

    // 0xAARRGGBB built by shifting and OR-ing without masking.
    uint32_t ToInt() const;

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const;
};

} // namespace Engine
