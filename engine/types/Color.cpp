/*
 * Builds colours from packed or separate components and packs them again, with alpha in the top
 * byte.
 */
#include "engine/types/Color.h"

namespace Engine {

const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);

Color::Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) { }

// A top byte of zero cannot mean fully transparent here: 0x00FF0000 gives alpha 255, 0x80FF0000
// gives 128. The unsigned cast keeps a set top bit from reading as negative.
Color::Color(int packed)
    : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
      mAlpha(static_cast<uint32_t>(packed) < 0x1000000u ? 255 : (static_cast<uint32_t>(packed) >> 24))
{
}

Color::Color(int packedRgb, int alpha)
    : mRed((packedRgb >> 16) & 0xFF), mGreen((packedRgb >> 8) & 0xFF), mBlue(packedRgb & 0xFF), mAlpha(alpha)
{
}

Color::Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) { }

Color::Color(int red, int green, int blue, int alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) { }

uint32_t Color::ToInt() const
{
    // Alpha goes in first and ends up highest: (255, 128, 0, 255) packs to 0xFFFF8000.
    uint32_t v = static_cast<uint32_t>(mAlpha);
    v = (v << 8) | static_cast<uint32_t>(mRed);
    v = (v << 8) | static_cast<uint32_t>(mGreen);
    v = (v << 8) | static_cast<uint32_t>(mBlue);
    return v;
}

bool Color::operator==(const Color& o) const
{
    return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
}

bool Color::operator!=(const Color& o) const { return !(*this == o); }

} // namespace Engine
