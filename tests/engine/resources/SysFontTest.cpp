// System fonts: sizes, metrics, copies, and narrow text drawn onto surface images.
#include "engine/resources/SysFont.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "platform/SystemFont.h"
#include "tests/engine/graphics/DDTestDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::SysFont;

// Checks font sizes, metrics, copies and drawing with a chosen rasterizer, so that exact numbers
// can be expected from the test font and looser ones from real faces. The rasterizer and the
// display's dpi are global settings; a scope object sets the rasterizer for one test and resets
// both at its end. It must be created before the fonts of the test. The drawing tests render
// narrow text into an image and then read its pixels back.
class RasterizerScope {
public:
    explicit RasterizerScope(platform::SystemFontRasterizer r) { platform::SetSystemFontRasterizer(r); }
    ~RasterizerScope()
    {
        // Goes back to fixed values, not to those found before, so an inner scope would also end
        // the effect of an outer one.
        platform::SetSystemFontRasterizer(platform::SystemFontRasterizer::Automatic);
        platform::SetDisplayDpi(96);
    }
};

// A font that keeps every default of the interface.
class PlainFont : public Engine::Font {
public:
    int GetStringWidth(const std::wstring& text) override { return 3 * static_cast<int>(text.size()); }
    // The copy belongs to the caller.
    Font* Duplicate() override { return new PlainFont(*this); }
};

TEST(FontDefaults, MetricsAndAdvances)
{
    PlainFont font;
    font.mHeight = 14;
    font.mAscent = 11;
    font.mLineSpacingOffset = 3;
    // The descent is height minus ascent, 14 - 11 = 3, and the line spacing is height plus offset,
    // 14 + 3 = 17.
    EXPECT_EQ(font.GetDescent(), 3);
    EXPECT_EQ(font.GetLineSpacing(), 17);
    // By default a character is measured as a string of one, 3 * 1 = 3, and the character before
    // it makes no difference.
    EXPECT_EQ(font.GetCharWidth(L'x'), 3);
    for (wchar_t previous : {L'\0', L'A', L'x'})
        EXPECT_EQ(font.GetCharWidthKerned(L'x', previous), 3);
}

TEST(SysFontSize, PointsBecomePixelsOfCharacterHeight)
{
    RasterizerScope scope(platform::SystemFontRasterizer::TestFont);
    struct Case {
        const char* name;
        std::function<SysFont*()> make;
        int dpi;
        int pixels;
    };
    // Pixels are points * dpi / 72, rounded to the nearest whole number: 12 * 120 / 72 = 20, 8 *
    // 96 / 72 = 10.67 gives 11, and 10 * 96 / 72 = 13.33 gives 13. The first constructor ignores
    // the display and uses 96 dpi, so 12 points give 16 even at 120 dpi.
    const Case cases[] = {
        {"first constructor, 12 pt", [] { return new SysFont("Tahoma", 12); }, 120, 16},
        {"second constructor at 120 dpi", [] { return new SysFont(nullptr, "Tahoma", 12, 0); }, 120, 20},
        {"second constructor at 96 dpi", [] { return new SysFont(nullptr, "Tahoma", 8, 0); }, 96, 11},
        {"rounded half up", [] { return new SysFont(nullptr, "Tahoma", 10, 0); }, 96, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the font is made, because the size is worked out in the constructor.
        platform::SetDisplayDpi(c.dpi);
        std::unique_ptr<SysFont> font(c.make());
        EXPECT_EQ(platform::LastSystemFontPixelHeight(), c.pixels);
    }
}

TEST(SysFontMetrics, WideTextMeasuresNothingAndNarrowTextIsMeasured)
{
    RasterizerScope scope(platform::SystemFontRasterizer::TestFont);
    SysFont font("Tahoma", 8);
    EXPECT_EQ(font.GetHeight(), 10);
    EXPECT_EQ(font.GetAscent(), 8);
    EXPECT_EQ(font.GetDescent(), 2);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 10);
    // The string type picks the overload: wide text measures 0, while narrow text below takes 8
    // pixels a character, 5 * 8 = 40.
    EXPECT_EQ(font.GetStringWidth(std::wstring(L"Hello")), 0);
    EXPECT_EQ(font.GetCharWidth(L'H'), 0);
    EXPECT_EQ(font.GetStringWidth(std::string("Hello")), 40);
}

TEST(SysFontFreeType, DejaVuMeasuresAndCopiesOutliveTheirSource)
{
    RasterizerScope scope(platform::SystemFontRasterizer::FreeType);
    auto source = std::make_unique<SysFont>("DejaVu Sans", 12);
    const int width = source->GetStringWidth(std::string("Hello"));
    EXPECT_GT(width, 0);
    EXPECT_GT(source->GetHeight(), source->GetAscent());
    EXPECT_GE(source->GetAscent(), 12);
    std::unique_ptr<Engine::Font> copy(source->Duplicate());
    // The source goes before the copy is measured, so a copy that still depended on it would fail
    // here.
    source.reset();
    auto* sys = dynamic_cast<SysFont*>(copy.get());
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->GetStringWidth(std::string("Hello")), width);
    SysFont bold("DejaVu Sans", 12, true);
    EXPECT_GT(bold.GetStringWidth(std::string("Hello")), width);
    SysFont substituted("Tahoma", 12); // not installed here: another face stands in
    EXPECT_GT(substituted.GetStringWidth(std::string("Hello")), 0);
}

TEST(SysFontDrawing, NarrowTextOnAMemoryImageDrawsNothing)
{
    RasterizerScope scope(platform::SystemFontRasterizer::TestFont);
    Engine::MemoryImage image;
    image.Create(40, 20);
    Engine::Graphics g(&image);
    SysFont font("Tahoma", 8);
    font.DrawString(&g, 0, 15, std::string("Hi"), Engine::Color(255, 0, 0), Engine::Rect(0, 0, 40, 20));
    // The text would fit inside the image and the clip, so blank pixels show that drawing skips
    // this kind of image.
    for (int i = 0; i < 40 * 20; ++i)
        ASSERT_EQ(image.GetBits()[i], 0u);
}

class SysFontSurfaceTest : public ::testing::TestWithParam<DDTest::Setup> {
protected:
    SysFontSurfaceTest() : mDisplay(DDTest::ConfigFor(GetParam()))
    {
        mDisplay.Settings().mFullScreenBits = GetParam().mBits;
    }
    // The colour depth was set in the constructor, which GoogleTest runs before `SetUp`, so it is
    // in place when the display starts. The fatal check belongs here because it can't be used in a
    // constructor.
    void SetUp() override { ASSERT_EQ(mDisplay->Init(nullptr, GetParam().mWindowed), 0); }
    std::unique_ptr<Engine::DDImage> Black(int w, int h)
    {
        auto image = std::make_unique<Engine::DDImage>(&*mDisplay);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0xFF000000u);
        image->SetBits(pixels.data(), w, h);
        return image;
    }
    DDTest::Display mDisplay;
};

TEST_P(SysFontSurfaceTest, BlocksLandAtTheBaselineTranslatedButClippedUntranslated)
{
    RasterizerScope scope(platform::SystemFontRasterizer::TestFont);
    auto image = Black(40, 30);
    Engine::Graphics g(image.get());
    // A translation that differs between x and y shows whether both are applied to the text.
    g.mTransX = 5.0f;
    g.mTransY = 3.0f;
    SysFont font("Tahoma", 8);
    // Clip (0, 0)-(12, 30) in image coordinates: the translation does not move it.
    font.DrawString(&g, 0, 20, std::string("AB"), Engine::Color(255, 255, 255), Engine::Rect(0, 0, 12, 30));
    const uint32_t* bits = image->GetBits();
    // The alpha byte is masked off, since the black background is opaque and would otherwise count
    // as lit.
    auto lit = [&](int x, int y) { return (bits[y * 40 + x] & 0xFFFFFF) != 0; };
    // The top row of a block is y - ascent + 1 plus the translation: 16; its bottom row 23.
    EXPECT_FALSE(lit(5, 15));
    // Row 20 - 8 + 1 + 3 = 16 is the first lit one, and column 0 + 5 = 5. Had the clip moved along
    // with the translation, it would reach to column 16 and column 12 would be lit as well.
    EXPECT_TRUE(lit(5, 16));
    EXPECT_TRUE(lit(11, 23));
    EXPECT_FALSE(lit(5, 24));
    EXPECT_FALSE(lit(4, 20));
    EXPECT_FALSE(lit(12, 20)); // clipped
}

TEST_P(SysFontSurfaceTest, HelloInDejaVuLeavesColouredPixels)
{
    RasterizerScope scope(platform::SystemFontRasterizer::FreeType);
    auto image = Black(80, 30);
    Engine::Graphics g(image.get());
    SysFont font("DejaVu Sans", 12, false, false, true);
    // Drawing has to work while the caller already holds the lock. The lock is released before the
    // pixels are read.
    ASSERT_TRUE(image->LockSurface()); // drawn into through the image's own lock
    font.DrawString(&g, 2, 20, std::string("Hello"), Engine::Color(255, 0, 0, 7), Engine::Rect(0, 0, 80, 30));
    image->UnlockSurface();
    int red = 0, other = 0;
    const uint32_t* bits = image->GetBits();
    for (int i = 0; i < 80 * 30; ++i) {
        const uint32_t p = bits[i] & 0xFFFFFF;
        if (p == 0)
            continue;
        // Smoothed edges of red text on black are darker reds, with green and blue still 0, so any
        // other colour means a wrong channel or blend.
        if ((p & 0xFFFF) == 0)
            ++red;
        else
            ++other;
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

// The setup's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, SysFontSurfaceTest, ::testing::ValuesIn(DDTest::kSetups),
    [](const auto& info) { return std::string(info.param.mName); });

} // namespace
