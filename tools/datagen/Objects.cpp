// The sample objects catalogue: a few static objects (an item carrying a key, a lamp that is a
// light source, a plain randomable object), an animated clock, a compound lamp and a shadow, each
// presentation a small lit picture in gui/objects; also the looks of the levels' own objects (the
// chest of the first level).
#include "tools/datagen/Areas.h"

#include <functional>
#include <string>

namespace datagen {

namespace {

constexpr int kS = 3; // drawn 3 x 3 supersampled

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

// A presentation picture of width x height pixels: one shape of one colour.
void Presentation(Area& area, const std::string& name, int width, int height, uint32_t color,
    std::function<float(float x, float y)> shape)
{
    area.Picture("gui/objects/" + name, [=] {
        Canvas c(width * kS, height * kS);
        Material m;
        m.base = Hex(color);
        m.bevel = 2.0f * kS;
        m.seed = static_cast<uint32_t>(name.size());
        DrawShape(
            c, [shape](float x, float y) { return shape(x / kS, y / kS) * kS; }, m);
        return c.Downsample(kS);
    });
}

} // namespace

void GenerateObjects(Area& area)
{
    Presentation(area, "brass_key", 24, 12, 0xC8A040,
        [](float x, float y) { return SmoothMin(SdCircle(x, y, 5, 6, 4), SdBox(x, y, 15, 6, 8, 1.5f, 0.5f), 1.0f); });
    Presentation(area, "candlestick", 16, 32, 0xE8E0C8,
        [](float x, float y) { return SmoothMin(SdBox(x, y, 8, 17, 3, 11, 1), SdBox(x, y, 8, 29, 7, 2, 1), 1.0f); });
    Presentation(
        area, "candle_flame", 8, 12, 0xFFB030, [](float x, float y) { return SdEllipse(x, y, 4, 6, 3, 5.5f); });
    Presentation(area, "teacup", 24, 20, 0x6090D0, [](float x, float y) {
        return SmoothMin(SdBox(x, y, 10, 11, 8, 7, 3), std::fabs(SdCircle(x, y, 19, 10, 4)) - 1.2f, 1.0f);
    });
    Presentation(area, "clock_closed", 24, 24, 0x8C5A32, [](float x, float y) { return SdCircle(x, y, 12, 12, 11); });
    Presentation(area, "clock_ringing", 24, 48, 0x8C5A32,
        [](float x, float y) { return SdCircle(x, y, 12, y < 24 ? 12 : 36, 11); });
    Presentation(area, "clock_open", 24, 24, 0xA0703C, [](float x, float y) { return SdBox(x, y, 12, 12, 11, 11, 4); });
    Presentation(
        area, "oil_lamp_empty", 20, 24, 0x707880, [](float x, float y) { return SdEllipse(x, y, 10, 15, 9, 8); });
    Presentation(
        area, "oil_lamp_filled", 20, 24, 0x9098A8, [](float x, float y) { return SdEllipse(x, y, 10, 15, 9, 8); });
    Presentation(
        area, "oil_lamp_lit", 20, 24, 0xF0C060, [](float x, float y) { return SdEllipse(x, y, 10, 15, 9, 8); });
    Presentation(area, "chest_closed", 48, 40, 0x7A4A24, [](float x, float y) {
        return SmoothMin(SdBox(x, y, 24, 26, 22, 12, 2), SdBox(x, y, 24, 12, 22, 6, 4), 1.0f);
    });
    Presentation(area, "chest_open", 48, 40, 0x8C5A2E,
        [](float x, float y) { return SmoothMin(SdBox(x, y, 24, 28, 22, 10, 2), SdBox(x, y, 24, 6, 20, 4, 2), 1.0f); });
    area.Picture("gui/objects/shadows/round_shadow", [] {
        Canvas c(24, 8);
        DrawShadow(
            c, [](float x, float y) { return SdEllipse(x, y, 12, 4, 10, 2.5f); }, 0, 0, 1.5f, 0.6f);
        return c;
    });

    area.File("logic/objects/static.xml", Flat(R"(<objects>
  <obj0>
    <name value="brass_key" />
    <group value="Keys" />
    <item value="true" />
    <presentation file_name="brass_key" title_key="objects/brass_key" junction_point="12; 6" key0="brass" />
  </obj0>
  <obj1>
    <name value="candlestick" />
    <randomable value="true" />
    <presentation file_name="candlestick" title_key="objects/candlestick" junction_point="8; 31" key0="tableware">
      <light_source fire_presentation="candle_flame" fire_point="8; 4" turn_on_obj_key="fire" turn_off_available="true" />
    </presentation>
  </obj1>
  <obj2>
    <name value="teacup" />
    <randomable value="true" />
    <presentation file_name="teacup" title_key="objects/teacup" junction_point="12; 19" key0="tableware" />
  </obj2>
  <obj3>
    <name value="candle_flame" />
    <group value="Effects" />
    <presentation file_name="candle_flame" takeable="false" junction_point="4; 11" num_rows="1" additive="true" play_time="0.8" />
  </obj3>
</objects>
)"));
    area.File("logic/objects/animated.xml", Flat(R"(<objects>
  <obj0>
    <name value="clock" />
    <AnimatedObj>
      <state0 animation_time="1.5" obj_new_name="teacup" obj_new_position_delta="30; 0" obj_new_limitation="disable_parent">
        <presentation file_name="clock_closed" junction_point="12; 23" />
        <animation file_name="clock_ringing" num_rows="2" junction_point="12; 23" />
      </state0>
      <state1>
        <presentation file_name="clock_open" junction_point="12; 23" />
      </state1>
    </AnimatedObj>
  </obj0>
</objects>
)"));
    area.File("logic/objects/compound.xml", Flat(R"(<objects>
  <obj0>
    <name value="oil_lamp" />
    <CompoundObj>
      <presentation file_name="oil_lamp_empty" junction_point="10; 23" />
      <state0 item_obj_name="teacup">
        <presentation file_name="oil_lamp_filled" junction_point="10; 23" />
      </state0>
      <state1 item_obj_name="brass_key">
        <presentation file_name="oil_lamp_lit" junction_point="10; 23" lighting_center="10; 8" />
      </state1>
    </CompoundObj>
  </obj0>
</objects>
)"));
    area.File("gui/objects/shadows/shadows.xml", Flat(R"(<shadows>
  <obj0 file_name="round_shadow" junction_point="12; 4" />
</shadows>
)"));
}

} // namespace datagen
