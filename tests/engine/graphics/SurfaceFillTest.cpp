// Fills, lines, anti-aliased lines and coverage spans on the surface of a surface image.
#include "SurfaceFixture.h"
#include "engine/graphics/D3DInterface.h"

using namespace SurfaceTest;
using platform::dd::InjectFault;

namespace {

// Draws on small surface images and compares the raw surface values with fixed numbers or with the
// pixel-by-pixel code in SurfaceRef. The reference tests hand the fixture's Compare two functions,
// one that calls the image and one that edits a copy of the same pixels, so both must use the same
// rectangle, colour and coordinates. Other tests inject a fault into locking or surface creation,
// or put a recorder in place of the 3-D interface. Random cases come from the fixture's fixed
// seed, so a failing case comes back on the next run.
class SurfaceFill : public Fixture { };

// Every surface pixel of the image.
std::vector<uint32_t> Raw(DDImage& image) { return DDTest::Raw(image.mSurface); }

TEST_P(SurfaceFill, FixedFills)
{
    // The surface value of full white and the largest value of each layout.
    uint32_t opaqueWhite = Sixteen() ? (GetParam().mName == std::string("RGB565") ? 0xFFFFu : 0x7FFFu) : 0x00FEFEFEu;
    // An additive fill ends at the channel's largest value, while an opaque normal fill in 32 bits
    // gives (255 * 255) >> 8 = 254 per channel, hence two constants. In 16 bits both reach the
    // full mask.
    uint32_t saturated = Sixteen() ? opaqueWhite : 0x00FFFFFFu;
    struct Case {
        const char* mName;
        Color mColor;
        bool mAdditive;
        uint32_t mBackground; // ARGB
        bool mUnchanged;
        uint32_t mExpected;
    } cases[] = {
        {"opaque white", Color(255, 255, 255, 255), false, 0xFF123456, false, opaqueWhite},
        {"alpha 0", Color(255, 255, 255, 0), false, 0xFF123456, true, 0},
        {"alpha 0 black", Color(0, 0, 0, 0), false, 0xFFFFFFFF, true, 0},
        {"additive white", Color::White, true, 0xFF808080, false, saturated},
        {"additive nothing", Color(0, 0, 0, 255), true, 0xFF808080, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto image = Solid(4, 3, c.mBackground);
        // The background has been converted to the screen's layout by now, so the old values are
        // read back from the surface rather than taken from the ARGB constant.
        std::vector<uint32_t> before = Raw(*image);
        if (c.mAdditive)
            image->FillRectAdditive(Rect(1, 1, 2, 2), c.mColor);
        else
            image->FillRectNormal(Rect(1, 1, 2, 2), c.mColor);
        std::vector<uint32_t> after = Raw(*image);
        for (int i = 0; i < 12; ++i) {
            // Index i is row * 4 + column, so the 2 x 2 rectangle at (1, 1) covers 5, 6, 9 and 10.
            // The other eight pixels must keep their value, which catches a fill that runs past
            // its edge.
            bool inside = i % 4 >= 1 && i % 4 <= 2 && i / 4 >= 1;
            // mExpected counts only for cases that change the surface; the 0 in the unchanged
            // cases is a filler.
            EXPECT_EQ(after[i], inside && !c.mUnchanged ? c.mExpected : before[i]) << i;
        }
    }
}

TEST_P(SurfaceFill, LinePlotsItsPixels)
{
    auto image = Solid(12, 5, 0xFF000000);
    image->DrawLineNormal(0.0, 0.0, 10.0, 3.0, Color::White);
    std::vector<uint32_t> raw = Raw(*image);
    std::vector<std::pair<int, int>> plotted;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            if (raw[static_cast<size_t>(y) * 12 + x] != 0)
                plotted.push_back({x, y});
    // The error term starts at 2 * 3 - 10 = -4, gains 6 on a column that keeps its row and loses
    // 14 on one that steps down, so the steps fall at columns 2, 6 and 9.
    std::vector<std::pair<int, int>> expected
        = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    EXPECT_EQ(plotted, expected);
}

TEST_P(SurfaceFill, WeightsOfSmoothLinesAndSpans)
{
    auto image = Solid(12, 6, 0xFF000000);
    SurfaceRef::Format f = FormatOf(*image);
    uint32_t white = SurfaceRef::ScaledColor(f, Color::White);
    // A line from whole coordinates starts at full weight; one from a fraction at less.
    image->DrawAntiAliasedLineNormal(2.0, 1.0, 9.0, 4.0, Color::White);
    image->DrawAntiAliasedLineNormal(2.5, 3.5, 9.0, 5.0, Color::White);
    // Coverage 255 weighs 255 and 0 leaves the pixel.
    Engine::Span spans[] = {{0, 0, 2}};
    unsigned char coverage[] = {255, 0};
    image->FillSpansWithCoverage(spans, 1, Color::White, 0, coverage, 0, 0, 2, 1);
    std::vector<uint32_t> raw = Raw(*image);
    EXPECT_EQ(raw[1 * 12 + 2], SurfaceRef::WeightBlend(f, white, 0, 255));
    // The two halves multiply to 0.25, which takes 64 off the weight: 191 here against 255 for the
    // first line. One channel is enough to order the two values.
    EXPECT_LT(raw[3 * 12 + 2] & f.mMask[1], SurfaceRef::WeightBlend(f, white, 0, 255) & f.mMask[1]);
    // Spans weigh each channel with all eight bits in every layout, while WeightBlend drops the
    // low three bits of the weight for 565 and 555, so this value is built separately. In 32 bits
    // a white channel of 254 becomes (254 * 255) >> 8 = 253.
    uint32_t full = 0;
    for (uint32_t m : f.mMask)
        full += (((white & m) * 255) >> 8) & m;
    EXPECT_EQ(raw[0], full);
    EXPECT_EQ(raw[1], 0u);
}

TEST_P(SurfaceFill, EveryFormEqualsTheReference)
{
    for (int trial = 0; trial < 40; ++trial) {
        Color color = RandomTint();
        // RandomTint may return any alpha; forcing 255 on every fifth trial makes sure the opaque
        // branches are reached.
        if (trial % 5 == 0)
            color.mAlpha = 255;
        // The largest rectangle ends at column 32 and row 22, inside the 32 x 24 target. The
        // reference indexes pixels without clipping, so larger ranges would run off its copy.
        Rect rect(Random(0, 20), Random(0, 14), Random(1, 12), Random(1, 8));
        Compare(
            "fill", 32, 24, [&](DDImage& i) { i.FillRectNormal(rect, color); },
            [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                    for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                        px.At(x, y) = SurfaceRef::FillNormal(f, color, px.At(x, y));
            });
        Compare(
            "additive fill", 32, 24, [&](DDImage& i) { i.FillRectAdditive(rect, color); },
            [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                    for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                        px.At(x, y) = SurfaceRef::AddColor(f, color, px.At(x, y));
            });

        // Tenths of a pixel up to (31.0, 23.0), the last pixel of the target, since LinePoints
        // does not clip either.
        double x1 = Random(0, 310) / 10.0, y1 = Random(0, 230) / 10.0, x2 = Random(0, 310) / 10.0,
               y2 = Random(0, 230) / 10.0;
        // Trials 7, 21 and 35 give a line of zero length; 0, 14 and 28 give an upright one.
        if (trial % 7 == 0) {
            x2 = x1; // zero length, and upright
            y2 = trial % 2 ? y1 : y2;
        }
        auto line = [&](bool additive) {
            // The returned function outlives the call that made it, so additive is captured by
            // value; the coordinates and colour belong to the trial and may stay references.
            return [&, additive](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                for (auto [x, y] : SurfaceRef::LinePoints(x1, y1, x2, y2))
                    px.At(x, y) = additive ? SurfaceRef::AddColor(f, color, px.At(x, y))
                                           : SurfaceRef::LineNormal(f, color, px.At(x, y));
            };
        };
        Compare(
            "line", 32, 24, [&](DDImage& i) { i.DrawLineNormal(x1, y1, x2, y2, color); }, line(false));
        Compare(
            "additive line", 32, 24, [&](DDImage& i) { i.DrawLineAdditive(x1, y1, x2, y2, color); }, line(true));
        Compare(
            "smooth line", 32, 24, [&](DDImage& i) { i.DrawAntiAliasedLineNormal(x1, y1, x2, y2, color); },
            [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                SurfaceRef::AntiAliasedLine(f, px, x1, y1, x2, y2, color);
            });

        std::vector<Engine::Span> spans;
        for (int k = 0; k < 4; ++k) {
            int x = Random(2, 25);
            // The order is row, first column, width. Spans end by column 30 and may be empty or
            // overlap, in which case the later one blends over the earlier.
            spans.push_back({Random(3, 20), x, Random(0, 30 - x)});
        }
        std::vector<uint8_t> coverage(40 * 30);
        for (uint8_t& c : coverage)
            c = static_cast<uint8_t>(mRandom());
        Compare(
            "spans", 32, 24,
            [&](DDImage& i) {
                // The coverage starts at (-2, -3) and is 40 x 30, so it holds every span: pixel
                // (2, 3) reads index 6 * 40 + 4 = 244. The draw mode alternates although the
                // reference has none, so both modes must give the same pixels.
                i.FillSpansWithCoverage(spans.data(), 4, color, trial % 2, coverage.data(), -2, -3, 40, 30);
            },
            [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                SurfaceRef::CoverageSpans(f, px, spans, color, coverage, -2, -3, 40);
            });
    }
    // A single trial may change nothing, for example with alpha 0, so the check is made over all
    // trials of a name.
    ExpectEachComparisonDrew();
}

// Fills as wide as the whole-row forms work on, at every alignment.
TEST_P(SurfaceFill, WideFillsEqualTheReference)
{
    // The widths sit on and around 4, 8, 16, 32 and 64, where a form that works in groups of
    // pixels has to switch to its leftover pixels.
    for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 64, 70}) {
        // Opaque, blended and invisible. The name holds the alpha, and the names with alpha 0
        // change nothing, so ExpectEachComparisonDrew would fail if called here.
        for (int alpha : {255, 128, 0}) {
            Color color(Random(0, 255), Random(0, 255), Random(0, 255), alpha);
            Rect rect(Random(0, 80 - width), Random(0, 2), width, Random(1, 5));
            Compare(
                "wide fill " + std::to_string(width) + " alpha " + std::to_string(alpha), 80, 8,
                [&](DDImage& i) { i.FillRectNormal(rect, color); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                        for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                            px.At(x, y) = SurfaceRef::FillNormal(f, color, px.At(x, y));
                });
        }
    }
}

// Fills of whole rows, written as one run over the spare ends of the rows between them: bands of
// a few rows and of a screen's width over many (as long as the fill of a whole screen), the rows
// around them as they were.
TEST_P(SurfaceFill, WholeRowFillsEqualTheReference)
{
    struct Case {
        int mWidth, mHeight;
        Rect mRect;
    };
    // Rows in the middle, the whole image, a long band that leaves the first and last row, and the
    // last row alone. A run that is one row too long or short shows up in a neighbouring row.
    for (const Case& c : {Case{80, 8, Rect(0, 2, 80, 3)}, Case{80, 8, Rect(0, 0, 80, 8)},
             Case{800, 30, Rect(0, 1, 800, 28)}, Case{800, 30, Rect(0, 29, 800, 1)}}) {
        for (int alpha : {255, 128}) {
            Color color(Random(0, 255), Random(0, 255), Random(0, 255), alpha);
            const Rect& rect = c.mRect;
            Compare(
                "rows " + std::to_string(rect.mY) + " to " + std::to_string(rect.mY + rect.mHeight - 1) + " of "
                    + std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight) + ", alpha " + std::to_string(alpha),
                c.mWidth, c.mHeight, [&](DDImage& i) { i.FillRectNormal(rect, color); },
                [&](const SurfaceRef::Format& f, SurfaceRef::Pixels& px) {
                    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                        for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                            px.At(x, y) = SurfaceRef::FillNormal(f, color, px.At(x, y));
                });
        }
    }
}

TEST_P(SurfaceFill, RefusedLockDrawsNothing)
{
    Engine::Span span{2, 1, 5};
    unsigned char coverage[16] = {255, 255, 255, 255, 255, 255, 255, 255};
    // Each draw would show on the random target if it went through: even (9, 9, 9) adds 9 >> 3 = 1
    // to a five-bit channel.
    std::pair<const char*, std::function<void(DDImage&)>> draws[] = {
        {"fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(255, 0, 0), 0); }},
        {"translucent fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(255, 0, 0, 100), 0); }},
        {"additive fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(9, 9, 9), 1); }},
        {"line", [](DDImage& i) { i.DrawLine(0, 0, 10, 3, Color::White, 0); }},
        {"additive line", [](DDImage& i) { i.DrawLine(0, 0, 10, 3, Color::White, 1); }},
        {"smooth line", [](DDImage& i) { i.DrawAntiAliasedLine(0, 0, 9.5, 4, Color::White, 0); }},
        {"spans", [&](DDImage& i) { i.FillSpansWithCoverage(&span, 1, Color::White, 0, coverage, 1, 2, 8, 0); }},
    };
    for (auto& [name, draw] : draws)
        ExpectNothingWhenLockFails(name, draw);
}

TEST_P(SurfaceFill, SurfaceThatCannotBeMadeLeavesTheBits)
{
    // The source gets its surface here, before a fault is set, so that the refused creation falls
    // on the target and not on the source.
    auto source = Solid(4, 4, 0xFFFFFFFF);
    std::pair<const char*, std::function<void(DDImage&)>> draws[] = {
        {"fill", [](DDImage& i) { i.FillRect(Rect(1, 1, 5, 5), Color(255, 0, 0), 0); }},
        {"line", [](DDImage& i) { i.DrawLine(0, 0, 10, 3, Color::White, 0); }},
        {"blit", [&](DDImage& i) { i.Blit(source.get(), 2, 2, Rect(0, 0, 4, 4), Color::White, 0); }},
        {"tinted blit", [&](DDImage& i) { i.Blit(source.get(), 2, 2, Rect(0, 0, 4, 4), Color(1, 2, 3), 0); }},
    };
    for (auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        std::vector<uint32_t> pixels(12 * 10, 0xFF204060);
        // Image is used instead of Target or Solid because those ask for the surface at once, and
        // this test needs the draw to be the first to do so.
        auto image = Image(12, 10, pixels);
        InjectFault("CreateSurface", 1, platform::dd::DDERR_OUTOFMEMORY);
        draw(*image);
        // Cleared before the checks so that reading the bits back is not hit by the fault.
        platform::dd::ClearFaults();
        EXPECT_EQ(image->mLockCount, 0);
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(bits, bits + 120), pixels);
    }
}

// The 3-D renderer as a recorder of the blits it is asked for.
class RecordingD3D : public Engine::D3DInterface {
public:
    struct Call {
        float mX, mY;
        Rect mSrc;
        int mWidth, mHeight, mDrawMode;
        uint32_t mCorner; // the top-left pixel of the blitted image
    };
    std::vector<Call> mCalls;
    void Blt(Engine::Image* image, float x, float y, const Rect& srcRect, const Color&, int drawMode, bool) override
    {
        // The size and corner are copied during the call, so the test does not depend on how long
        // the image lives. An image of another type also records 0 as its corner.
        auto* memory = dynamic_cast<MemoryImage*>(image);
        mCalls.push_back({x, y, srcRect, image->mWidth, image->mHeight, drawMode, memory ? memory->GetBits()[0] : 0});
    }
};

TEST_P(SurfaceFill, SpansOnTheThreeDScreenAreOneBlit)
{
    DDImage* screen = mDisplay->GetScreenImage();
    RecordingD3D recorder;
    Engine::D3DInterface* real = mDisplay->mD3DInterface;
    mDisplay->mD3DInterface = &recorder;
    mDisplay->mIs3D = true;
    Engine::Span spans[] = {{10, 5, 4}, {11, 3, 2}};
    std::vector<unsigned char> coverage(20 * 20, 255);
    screen->FillSpansWithCoverage(spans, 2, Color(255, 0, 0), 1, coverage.data(), 0, 0, 20, 20);
    // The recorder is a local object, so the display gets its own interface back before the first
    // ASSERT, which could leave the function early.
    mDisplay->mIs3D = false;
    mDisplay->mD3DInterface = real;
    ASSERT_EQ(recorder.mCalls.size(), 1u);
    const RecordingD3D::Call& call = recorder.mCalls[0];
    EXPECT_EQ(call.mX, 3.0f);
    EXPECT_EQ(call.mY, 10.0f);
    // The spans cover columns 5 to 8 of row 10 and 3 to 4 of row 11; the box around both starts at
    // (3, 10) and is 6 x 2.
    EXPECT_EQ(call.mSrc, Rect(0, 0, 6, 2));
    EXPECT_EQ(call.mWidth, 6);
    EXPECT_EQ(call.mHeight, 2);
    EXPECT_EQ(call.mDrawMode, 1);
    EXPECT_EQ(call.mCorner, 0u); // (3, 10) is outside both spans
    // The caller's spans are left as they were.
    EXPECT_EQ(spans[0].mX, 5);
    EXPECT_EQ(spans[1].mY, 11);
}

// Each test runs once per setup. FixedFills picks its white by the setup's name, so a new 16-bit
// setup needs a look there.
INSTANTIATE_TEST_SUITE_P(Screens, SurfaceFill, ::testing::ValuesIn(DDTest::kSetups), SetupName);

} // namespace
