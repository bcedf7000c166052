#pragma once
// System fonts: a face chosen by name, weight and slant, at a pixel size of character height,
// that measures text and draws it anti-aliased into locked surface pixels of any display format.
// Two rasterisers: fontconfig + FreeType, and the fixed-advance test font (advance 8, height 10,
// ascent 8) that the headless back end uses so that layouts give exact numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct SystemFontRequest {
    std::string face; // UTF-8 family name ("Tahoma"); missing faces are substituted
    int pixelHeight = 0; // character height (em size) in pixels
    bool bold = false; // weight 700, else 400
    bool italic = false;
    bool underline = false;
};

// Locked pixels: `bits` points at the first row, rows `pitch` bytes apart, 2 or 4 bytes per
// pixel, channels given by their masks.
struct PixelTarget {
    void* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
};

struct TextClip {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
};

class SystemFont {
public:
    virtual ~SystemFont() = default;
    // Line height and the distance from the top of a line to the baseline.
    virtual int Height() const = 0;
    virtual int Ascent() const = 0;
    // Width of the text by the rasteriser's own advances.
    virtual int Measure(std::wstring_view text) = 0;
    // Draws the text starting at x with its baseline at `baseline`, in `rgb` (0xRRGGBB), cut to
    // the clip and the target; the underline too when the font has one.
    virtual void Draw(
        const PixelTarget& target, const TextClip& clip, int x, int baseline, std::wstring_view text, uint32_t rgb)
        = 0;
    // An independent font made from the same request.
    virtual std::unique_ptr<SystemFont> Clone() const = 0;
    virtual const SystemFontRequest& Request() const = 0;
};

enum class SystemFontRasterizer {
    Automatic, // FreeType, except with the headless back end
    TestFont,
    FreeType,
};

void SetSystemFontRasterizer(SystemFontRasterizer rasterizer);
// The rasteriser new fonts get (never Automatic).
SystemFontRasterizer ActiveSystemFontRasterizer();

// A font from the active rasteriser; never null (a face that cannot be found is substituted,
// and without any usable face the test font is used).
std::unique_ptr<SystemFont> CreateSystemFont(const SystemFontRequest& request);

// The display's vertical resolution in dots per inch (96 unless a test sets another).
int DisplayDpi();
void SetDisplayDpi(int dpi);

// The last pixel height a font was created with (for tests of the size conversion).
int LastSystemFontPixelHeight();

namespace detail {
std::unique_ptr<SystemFont> CreateTestSystemFont(const SystemFontRequest& request);
std::unique_ptr<SystemFont> CreateFreeTypeSystemFont(const SystemFontRequest& request);
// Writes one pixel of `rgb` over the target pixel at coverage 0..255.
void BlendPixel(const PixelTarget& target, int x, int y, uint32_t rgb, int coverage);
} // namespace detail

} // namespace platform
