#pragma once
// A surface image on each of the four screen layouts, random sources of every kind, and the
// comparison of what the surface holds after a draw with the reference drawing.
#include "DDTestDisplay.h"
#include "SurfaceReference.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace SurfaceTest {

using Engine::Color;
using Engine::DDImage;
using Engine::MemoryImage;
using Engine::Rect;

enum class Kind { Opaque, Keyed, Translucent, Palettised, Volatile };
inline const char* KindName(Kind k)
{
    const char* names[] = {"opaque", "keyed", "translucent", "palettised", "volatile"};
    return names[static_cast<int>(k)];
}
constexpr Kind kKinds[] = {Kind::Opaque, Kind::Keyed, Kind::Translucent, Kind::Palettised, Kind::Volatile};

class Fixture : public ::testing::TestWithParam<DDTest::Setup> {
protected:
    Fixture() : mDisplay(DDTest::ConfigFor(GetParam()))
    {
        mDisplay.Settings().mWidth = 100;
        mDisplay.Settings().mHeight = 100;
        mDisplay.Settings().mFullScreenBits = 16;
    }
    void SetUp() override { ASSERT_EQ(mDisplay->Init(nullptr, GetParam().mWindowed), 0); }

    bool Sixteen() const { return GetParam().mBits == 16; }

    std::unique_ptr<DDImage> Image(int width, int height, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<DDImage>(&*mDisplay);
        image->SetBits(pixels.data(), width, height);
        return image;
    }
    // An opaque target of random pixels that already has its surface.
    std::unique_ptr<DDImage> Target(int width, int height)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (uint32_t& p : pixels)
            p = 0xFF000000u | (mRandom() & 0xFFFFFF);
        auto image = Image(width, height, pixels);
        EXPECT_NE(image->GetSurface(), nullptr);
        return image;
    }
    std::unique_ptr<DDImage> Solid(int width, int height, uint32_t argb)
    {
        auto image = Image(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
        EXPECT_NE(image->GetSurface(), nullptr);
        return image;
    }

    SurfaceRef::Format FormatOf(DDImage& image) { return SurfaceRef::Format(*mDisplay, image.mSurface->Format()); }
    SurfaceRef::Pixels RawOf(DDImage& image)
    {
        SurfaceRef::Pixels px;
        px.mWidth = image.mWidth;
        px.mHeight = image.mHeight;
        px.mRaw = DDTest::Raw(image.mSurface);
        return px;
    }
    // The surface value that a colour converts to (alpha dropped).
    uint32_t SurfaceValue(uint32_t argb)
    {
        return SurfaceRef::Native(FormatOf(*mDisplay->GetScreenImage()), argb | 0xFF000000u) & 0xFFFFFF;
    }

    // A random source of the given kind, with runs of each alpha class as real images have (of
    // fewer than `longest` pixels).
    std::pair<std::unique_ptr<MemoryImage>, SurfaceRef::Source> Source(
        Kind kind, int width, int height, int longest = 6)
    {
        SurfaceRef::Source ref;
        ref.mWidth = width;
        ref.mHeight = height;
        uint32_t palette[12];
        for (uint32_t& p : palette)
            p = mRandom();
        palette[0] &= 0x00FFFFFF;
        palette[1] |= 0xFF000000;
        int run = 0;
        uint32_t alpha = 255;
        for (int i = 0; i < width * height; ++i) {
            if (run-- <= 0) {
                run = static_cast<int>(mRandom() % static_cast<uint32_t>(longest));
                uint32_t pick = mRandom() % 3;
                alpha = pick == 0 ? 0 : pick == 1 ? 255 : 1 + mRandom() % 254;
            }
            uint32_t a = alpha;
            if (kind == Kind::Opaque)
                a = 255;
            else if (kind == Kind::Keyed)
                a = alpha == 0 ? 0 : 255;
            uint32_t p = (a << 24) | (mRandom() & 0xFFFFFF);
            if (mRandom() % 5 == 0)
                p = a << 24; // some black pixels: the colour runs skip them
            if (kind == Kind::Palettised)
                p = palette[mRandom() % 12];
            ref.mArgb.push_back(p);
        }
        auto image = std::make_unique<MemoryImage>(mDisplay->mApp);
        image->SetBits(ref.mArgb.data(), width, height);
        image->UpdateAlphaFlags();
        if (kind == Kind::Palettised) {
            EXPECT_TRUE(image->ConvertToPalette());
        }
        if (kind == Kind::Volatile)
            image->SetDrawFromOwnBits(true);
        ref.mHasTrans = image->mHasTrans;
        ref.mHasAlpha = image->mHasAlpha;
        ref.mVolatile = kind == Kind::Volatile;
        return {std::move(image), ref};
    }

    Color RandomTint()
    {
        int v = static_cast<int>(mRandom() % 256);
        switch (mRandom() % 6) {
        case 0:
        case 1:
            return Color::White;
        case 2:
            return Color(v, v, v, 255);
        case 3:
            return Color(v, v, v, static_cast<int>(mRandom() % 256));
        case 4:
            return Color(static_cast<int>(mRandom() % 256), static_cast<int>(mRandom() % 256), v, 255);
        default:
            return Color(static_cast<int>(mRandom() % 256), static_cast<int>(mRandom() % 256), v,
                static_cast<int>(mRandom() % 256));
        }
    }
    int Random(int from, int to) { return from + static_cast<int>(mRandom() % static_cast<uint32_t>(to - from + 1)); }

    // Draws on a fresh target and on the reference copy of it; the surfaces must agree
    // everywhere, and the lock count must be back where it was. Counts the draws that changed
    // something, so that a test can tell that its cases draw.
    void Compare(const std::string& what, int width, int height, const std::function<void(DDImage&)>& draw,
        const std::function<void(const SurfaceRef::Format&, SurfaceRef::Pixels&)>& reference)
    {
        SCOPED_TRACE(what);
        auto target = Target(width, height);
        SurfaceRef::Format format = FormatOf(*target);
        SurfaceRef::Pixels expected = RawOf(*target);
        std::vector<uint32_t> before = expected.mRaw;
        reference(format, expected);
        ++mCompared[what];
        if (expected.mRaw != before)
            ++mChanged[what];
        draw(*target);
        EXPECT_EQ(target->mLockCount, 0);
        ASSERT_NE(target->mSurface, nullptr);
        SurfaceRef::Pixels actual = RawOf(*target);
        int wrong = 0;
        for (size_t i = 0; i < actual.mRaw.size(); ++i) {
            if (actual.mRaw[i] != expected.mRaw[i] && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << "): " << std::hex << actual.mRaw[i]
                              << " instead of " << expected.mRaw[i];
        }
        EXPECT_EQ(wrong, 0);
    }

    // With the surface's lock refused, a draw leaves the surface and the lock count unchanged.
    void ExpectNothingWhenLockFails(const std::string& what, const std::function<void(DDImage&)>& draw)
    {
        SCOPED_TRACE(what);
        auto target = Target(12, 10);
        std::vector<uint32_t> before = DDTest::Raw(target->mSurface);
        platform::dd::InjectFault("Lock", 1, platform::dd::DDERR_SURFACELOST);
        draw(*target);
        platform::dd::ClearFaults();
        EXPECT_EQ(target->mLockCount, 0);
        ASSERT_NE(target->mSurface, nullptr);
        EXPECT_EQ(DDTest::Raw(target->mSurface), before);
    }

    // Every kind of comparison drew something in some of its cases.
    void ExpectEachComparisonDrew()
    {
        for (const auto& [what, count] : mCompared)
            EXPECT_GT(mChanged[what], 0) << what << ", " << count << " cases";
    }

    DDTest::Display mDisplay;
    std::mt19937 mRandom{12345};
    std::map<std::string, int> mCompared, mChanged;
};

inline std::string SetupName(const ::testing::TestParamInfo<DDTest::Setup>& info) { return info.param.mName; }

} // namespace SurfaceTest
