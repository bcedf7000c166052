// The campaign's dark level: its level file (the attic by night, the darkening named), the darkness its light map
// starts from, the candle on the wall and its glow, and the level's title. Its places are written by the placement tool
// (places/).
#include "tools/datagen/DarkLevel.h"

#include "tools/datagen/Areas.h"
#include "tools/datagen/ObjectPictures.h"

#include <cmath>
#include <string>

namespace datagen {

namespace {

std::string DarkLevelFile()
{
    using namespace sample_level;
    XmlNode root;
    root.name = "file";
    XmlNode& level = root.At("level");
    SetLevelPlayMode(level, "by_title", dark_level::kTasks);
    level.Set("darkening", "file_name", dark_level::kDarkness);
    return WriteXmlDocument(root);
}

// A brass sconce on the wall holding a white candle; the wick's top is the light's fire point.
Canvas WallCandle()
{
    constexpr int kS = 3;
    Canvas c(kPlaceSize * kS, kPlaceSize * kS);
    const auto scaled = [](Sdf sdf) { return [sdf](float x, float y) { return sdf(x / kS, y / kS) * kS; }; };
    Material brass;
    brass.base = Hex(0xB88A34);
    brass.bevel = 3.0f * kS;
    brass.gloss = 0.6f;
    brass.seed = 301;
    Material wax = brass;
    wax.base = Hex(0xF2EAD6);
    wax.gloss = 0.2f;
    wax.seed = 302;
    DrawShadow(
        c, scaled([](float x, float y) { return SdBox(x, y, 64, 96, 14, 26, 6); }), 2 * kS, 3 * kS, 3 * kS, 0.5f);
    DrawShape(c, scaled([](float x, float y) { return SdBox(x, y, 64, 96, 14, 26, 6); }), brass);
    DrawShape(c, scaled([](float x, float y) { return SdEllipse(x, y, 64, 104, 26, 6); }), brass);
    DrawShape(c, scaled([](float x, float y) { return SdBox(x, y, 64, 80, 7, 24, 2); }), wax);
    Material wick = brass;
    wick.base = Hex(0x2A2018);
    DrawShape(c, scaled([](float x, float y) { return SdSegment(x, y, 64, 56, 64, 52, 1.0f); }), wick);
    return c.Downsample(kS);
}

// The candle's light: warm and bright at the flame, fading to nothing at its edge; on the
// software path the part brighter than the lighting's threshold opens the darkness.
Canvas CandleGlow(int size)
{
    Canvas c(size, size);
    const float h = static_cast<float>(size) / 2.0f;
    c.ForEach([&](int x, int y, Rgba& px) {
        const float r = std::hypot(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h) / h;
        const float v = std::pow(Clamp01(1.0f - r), 1.2f);
        px = {v, 0.85f * v, 0.6f * v, 1.0f};
    });
    return c;
}

} // namespace

void GenerateDarkLevel(Area& area)
{
    area.File(std::string("logic/levels/") + dark_level::kName + ".xml", DarkLevelFile());
    area.Picture(std::string("gui/images/") + dark_level::kDarkness,
        [] { return Canvas(sample_level::kScreenWidth, sample_level::kScreenHeight, Hex(0x1C2030)); });
    area.Picture(std::string("gui/objects/") + dark_level::kCandle, [] { return WallCandle(); });
    area.Picture(
        std::string("gui/") + dark_level::kCandleLight, [] { return CandleGlow(dark_level::kCandleLightSize); });
    area.texts.SetText(std::string("campaign/levels/") + dark_level::kButton, dark_level::kTitle);
}

} // namespace datagen
