/*
 * Chooses the rasteriser for each new font and holds what both kinds share: the pixel blend and
 * the fallback test font. CreateSystemFont notes the requested height, tries FreeType when that is
 * active, and makes the test font otherwise or when FreeType gives none. Both kinds of font draw
 * through detail::BlendPixel, which unpacks a pixel by its masks, mixes each channel and packs it
 * again. The rasteriser choice, the resolution and the last height are process-wide atomics.
 */
#include "platform/SystemFont.h"

#include "platform/Backend.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace platform {

namespace {

std::atomic<SystemFontRasterizer> gRasterizer{SystemFontRasterizer::Automatic};
std::atomic<int> gDpi{96};
std::atomic<int> gLastPixelHeight{0};

// Fixed advance 8, height 10, ascent 8: each visible character a block one pixel narrower than
// its advance, from the top of the ascent to the baseline.
class TestSystemFont final : public SystemFont {
public:
    explicit TestSystemFont(const SystemFontRequest& request) : mRequest(request) { }
    int Height() const override { return 10; }
    int Ascent() const override { return 8; }
    int Measure(std::wstring_view text) override { return static_cast<int>(text.size()) * 8; }
    void Draw(const PixelTarget& target, const TextClip& clip, int x, int baseline, std::wstring_view text,
        uint32_t rgb) override
    {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L' ')
                continue;
            // The cell follows from the index, so a skipped space still takes its 8 pixels: "ab"
            // at x = 10 fills columns 10 to 16 and 18 to 24.
            const int left = x + static_cast<int>(i) * 8;
            for (int py = baseline - 8; py < baseline; ++py)
                for (int px = left; px < left + 7; ++px)
                    if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                        detail::BlendPixel(target, px, py, rgb, 255);
        }
        // The line runs under spaces too, over the full measured width, and leaves the row at the
        // baseline empty below the blocks.
        if (mRequest.underline)
            for (int px = x; px < x + Measure(text); ++px)
                if (px >= clip.left && px < clip.right && baseline + 1 >= clip.top && baseline + 1 < clip.bottom)
                    detail::BlendPixel(target, px, baseline + 1, rgb, 255);
    }
    std::unique_ptr<SystemFont> Clone() const override { return std::make_unique<TestSystemFont>(mRequest); }
    const SystemFontRequest& Request() const override { return mRequest; }

private:
    SystemFontRequest mRequest;
};

// Widens a masked channel to 0..255, rounding down: with mask 0xF800 the shift is 11 and the
// maximum 31, so a field of 16 gives 16 * 255 / 31 = 131.
uint32_t Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255u / max;
}

// Narrows 0..255 to the mask's width, rounding to nearest, which makes up for the rounding down in
// Channel: 131 becomes (131 * 31 + 127) / 255 = 16 again.
uint32_t Pack(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return ((value * max + 127u) / 255u) << shift;
}

} // namespace

namespace detail {

std::unique_ptr<SystemFont> CreateTestSystemFont(const SystemFontRequest& request)
{
    return std::make_unique<TestSystemFont>(request);
}

void BlendPixel(const PixelTarget& target, int x, int y, uint32_t rgb, int coverage)
{
    if (coverage <= 0 || x < 0 || y < 0 || x >= target.width || y >= target.height || target.bits == nullptr)
        return;
    auto* at = static_cast<uint8_t*>(target.bits) + static_cast<ptrdiff_t>(y) * target.pitch
        + static_cast<ptrdiff_t>(x) * target.bytesPerPixel;
    uint32_t pixel = 0;
    if (target.bytesPerPixel == 2) {
        uint16_t v;
        std::memcpy(&v, at, 2);
        pixel = v;
    } else {
        std::memcpy(&pixel, at, 4);
    }
    const uint32_t masks[3] = {target.redMask, target.greenMask, target.blueMask};
    const uint32_t want[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
    // Bits outside the three masks, such as alpha, keep their old value.
    uint32_t out = pixel & ~(target.redMask | target.greenMask | target.blueMask);
    for (int c = 0; c < 3; ++c) {
        const int old = static_cast<int>(Channel(pixel, masks[c]));
        // Signed arithmetic, since the difference may be negative: from 200 towards 100 at
        // coverage 128 gives 200 - 50 = 150. The result stays between the two values, so the cast
        // to unsigned holds.
        const int mixed = old + (static_cast<int>(want[c]) - old) * coverage / 255;
        out |= Pack(static_cast<uint32_t>(mixed), masks[c]);
    }
    if (target.bytesPerPixel == 2) {
        const uint16_t v = static_cast<uint16_t>(out);
        std::memcpy(at, &v, 2);
    } else {
        std::memcpy(at, &out, 4);
    }
}

} // namespace detail

void SetSystemFontRasterizer(SystemFontRasterizer rasterizer) { gRasterizer = rasterizer; }

SystemFontRasterizer ActiveSystemFontRasterizer()
{
    const SystemFontRasterizer chosen = gRasterizer;
    if (chosen != SystemFontRasterizer::Automatic)
        return chosen;
    // Automatic is resolved at each call, so it follows the back end in use when a font is made.
    return std::string_view(GetBackend().Name()) == "headless" ? SystemFontRasterizer::TestFont
                                                               : SystemFontRasterizer::FreeType;
}

std::unique_ptr<SystemFont> CreateSystemFont(const SystemFontRequest& request)
{
    gLastPixelHeight = request.pixelHeight;
    if (ActiveSystemFontRasterizer() == SystemFontRasterizer::FreeType) {
        if (auto font = detail::CreateFreeTypeSystemFont(request))
            return font;
    }
    return detail::CreateTestSystemFont(request);
}

int DisplayDpi() { return gDpi; }
// Zero or a negative value puts the default of 96 back.
void SetDisplayDpi(int dpi) { gDpi = dpi > 0 ? dpi : 96; }
int LastSystemFontPixelHeight() { return gLastPixelHeight; }

} // namespace platform
