// The sample objects catalogue: a few static objects (an item carrying a key, a lamp that is a
// light source, a plain randomable object, the torch every new player holds), an animated clock, a compound lamp and a
// shadow, each presentation a picture in gui/objects (ObjectPictures.cpp); also the looks of the levels' own objects
// (the chest of the first level), the first level's clutter and the rooms behind the further levels.
#include "tools/datagen/Areas.h"
#include "tools/datagen/Clutter.h"
#include "tools/datagen/DarkLevel.h"
#include "tools/datagen/ObjectPictures.h"
#include "tools/datagen/SampleLevel.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

// The further levels' rooms and the dark level's, numbered on from `first`: backdrops like the
// study.
std::vector<std::string> RoomNames()
{
    std::vector<std::string> rooms;
    for (const sample_level::ModeLevel& mode : sample_level::kModeLevels)
        rooms.push_back(mode.backdrop);
    rooms.push_back(dark_level::kRoom);
    return rooms;
}

std::string ModeBackdropObjects(int first)
{
    std::string objects;
    int index = first;
    for (const std::string& room : RoomNames()) {
        const std::string tag = "obj" + std::to_string(index++);
        objects += "  <" + tag + ">\n    <name value=\"" + room
            + "\" />\n    <group value=\"Backdrops\" />\n    <presentation file_name=\"" + room
            + "\" takeable=\"false\" junction_point=\"400; 300\" />\n  </" + tag + ">\n";
    }
    return objects;
}

// The keys of the rooms a thing suits, numbered on from key `first`: a free place of a room asks
// for its room's key (tools/datagen/places/LevelPlaces.cpp).
std::string RoomKeys(unsigned rooms, int first)
{
    std::string keys;
    for (const auto& [name, room] : clutter::kRoomNames)
        if (rooms & room)
            keys += " key" + std::to_string(first++) + "=\"" + std::string(name) + "\"";
    return keys;
}

// The clutter, the things a task may ask for and the differences, numbered on from `first`.
std::string ClutterObjects(int first)
{
    std::string objects;
    int index = first;
    for (const clutter::Kind& kind : clutter::kKinds) {
        const std::string tag = "obj" + std::to_string(index++);
        objects += "  <" + tag + ">\n    <name value=\"" + kind.name + "\" />\n    <group value=\"" + kind.group
            + "\" />\n";
        if (kind.randomable)
            objects += "    <randomable value=\"true\" />\n";
        objects += std::string("    <presentation file_name=\"") + kind.picture + "\"";
        if (kind.title)
            objects += std::string(" title_key=\"objects/") + kind.name + "\"";
        if (!kind.takeable)
            objects += " takeable=\"false\"";
        objects
            += " junction_point=\"" + std::to_string(kind.Width() / 2) + "; " + std::to_string(kind.junction_y) + "\"";
        if (*kind.key)
            objects += std::string(" key0=\"") + kind.key + "\"";
        objects += RoomKeys(kind.rooms, *kind.key ? 1 : 0) + " />\n  </" + tag + ">\n";
    }
    return objects;
}

// The rooms the teacup and the candlestick suit: both are drawn into free places.
constexpr unsigned kTeacupRooms = clutter::kStudy | clutter::kPantry | clutter::kParlour | clutter::kDiningRoom
    | clutter::kClockRoom | clutter::kAttic;
constexpr unsigned kCandlestickRooms = clutter::kStudy | clutter::kParlour | clutter::kDiningRoom | clutter::kAttic;

} // namespace

void GenerateObjects(Area& area)
{
    PaintObjectPictures(area);
    PaintClutterPictures(area);
    for (const clutter::Kind& kind : clutter::kKinds) {
        if (kind.title)
            area.texts.SetText(std::string("objs/objects/") + kind.name, kind.title);
        if (kind.pair)
            area.texts.SetText(std::string("objs/objects/") + kind.name + "/pair", kind.pair);
    }
    area.texts.SetText("objs/objects/candlestick/pair", "A pair of candlesticks");
    // The keys a search by keys may ask for, besides the tableware (tools/datagen/Levels.cpp).
    const std::pair<const char*, const char*> groups[] = {{"groups/objects/brass", "Brass"},
        {"groups/objects/fruit", "Fruit"}, {"groups/objects/writing", "Writing things"},
        {"groups/objects/toys", "Toys"}, {"groups/objects/tools", "Tools"}};
    for (const auto& [key, text] : groups)
        area.texts.SetText(key, text);

    area.File("logic/objects/static.xml",
        Flat(R"(<objects>
  <obj0>
    <name value="brass_key" />
    <group value="Keys" />
    <item value="true" />
    <presentation file_name="brass_key" title_key="objects/brass_key" junction_point="64; 96" key0="brass")"
            + RoomKeys(clutter::kStudy, 1) + R"( />
  </obj0>
  <obj1>
    <name value="candlestick" />
    <randomable value="true" />
    <presentation file_name="candlestick" title_key="objects/candlestick" junction_point="64; 123" key0="tableware")"
            + RoomKeys(kCandlestickRooms, 1) + R"(>
      <light_source fire_presentation="candle_flame" fire_point="64; 17" turn_on_obj_key="fire" turn_off_available="true" />
    </presentation>
  </obj1>
  <obj2>
    <name value="teacup" />
    <randomable value="true" />
    <presentation file_name="teacup" title_key="objects/teacup" junction_point="64; 121" key0="tableware")"
            + RoomKeys(kTeacupRooms, 1) + R"( />
  </obj2>
  <obj3>
    <name value="candle_flame" />
    <group value="Effects" />
    <presentation file_name="candle_flame" takeable="false" junction_point="12; 37" num_rows="4" additive="true" play_time="0.8" lighting_center="12; 22" />
  </obj3>
  <obj4>
    <name value="study" />
    <group value="Backdrops" />
    <presentation file_name="study" takeable="false" junction_point="400; 300" />
  </obj4>
  <obj5>
    <name value="valley" />
    <group value="Backdrops" />
    <presentation file_name="valley" takeable="false" junction_point="800; 300" />
  </obj5>
  <obj6>
    <name value="book" />
    <group value="Clutter" />
    <presentation file_name="book" takeable="false" junction_point="64; 118" />
  </obj6>
  <obj7>
    <name value="apple" />
    <group value="Clutter" />
    <presentation file_name="apple" takeable="false" junction_point="64; 116" />
  </obj7>
  <obj8>
    <name value="inkwell" />
    <group value="Clutter" />
    <presentation file_name="inkwell" takeable="false" junction_point="64; 118" />
  </obj8>
  <obj9>
    <name value="pine" />
    <group value="Clutter" />
    <presentation file_name="pine" takeable="false" junction_point="64; 124" />
  </obj9>
  <obj10>
    <name value="wall_candle" />
    <group value="Lights" />
    <presentation file_name="wall_candle" takeable="false" junction_point="64; 124")"
            + RoomKeys(clutter::kAttic, 0) + R"(>
      <light_source fire_presentation="candle_flame" fire_point="64; 52" lighting_image="lights/candle_glow" turn_off_available="false" />
    </presentation>
  </obj10>
  <obj11>
    <name value="torch" />
    <group value="Items" />
    <item value="true" />
    <presentation file_name="torch" takeable="false" junction_point="64; 124" />
  </obj11>
)" + ModeBackdropObjects(12)
            + ClutterObjects(12 + static_cast<int>(RoomNames().size())) + "</objects>\n"));
    area.File("logic/objects/animated.xml",
        Flat(R"(<objects>
  <obj0>
    <name value="clock" />
    <AnimatedObj>
      <state0 animation_time="1.5" obj_new_name="teacup" obj_new_position_delta="110; 0" obj_new_limitation="disable_parent">
        <presentation file_name="clock_closed" junction_point="64; 124")"
            + RoomKeys(clutter::kClockRoom, 0) + R"( />
        <animation file_name="clock_ringing" num_rows="2" junction_point="64; 124" />
      </state0>
      <state1>
        <presentation file_name="clock_open" junction_point="64; 124" />
      </state1>
    </AnimatedObj>
  </obj0>
</objects>
)"));
    area.File("logic/objects/compound.xml", Flat(R"(<objects>
  <obj0>
    <name value="oil_lamp" />
    <CompoundObj>
      <presentation file_name="oil_lamp_empty" junction_point="64; 124" />
      <state0 item_obj_name="teacup">
        <presentation file_name="oil_lamp_filled" junction_point="64; 124" />
      </state0>
      <state1 item_obj_name="brass_key">
        <presentation file_name="oil_lamp_lit" junction_point="64; 124" lighting_center="64; 44" />
      </state1>
    </CompoundObj>
  </obj0>
</objects>
)"));
    area.File("gui/objects/shadows/shadows.xml", Flat(R"(<shadows>
  <obj0 file_name="round_shadow" junction_point="48; 12" />
</shadows>
)"));
}

} // namespace datagen
