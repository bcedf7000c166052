#pragma once
// The objects the hidden-object rooms are crowded with, as the catalogue lists them: the generator
// paints their pictures and writes their records from this table, the placement tool stands them
// on the levels' places. Each kind says which rooms it suits and where in a room it belongs (on a
// shelf, on a table, hung on the wall, standing on the floor or leaning against the wall), so that
// every room can be filled with things of its own. A picture's junction point, where the object
// stands, is at the bottom middle of its picture: (width / 2, junction_y).
#include <string_view>
#include <utility>

namespace datagen::clutter {

// The rooms of the campaign, by their backdrops.
enum Room : unsigned {
    kStudy = 1u << 0,
    kPantry = 1u << 1,
    kParlour = 1u << 2,
    kDiningRoom = 1u << 3,
    kTwinHalls = 1u << 4,
    kClockRoom = 1u << 5,
    kAttic = 1u << 6,
};
inline constexpr unsigned kEveryRoom = (1u << 7) - 1;

// The rooms by their backdrops' names. A kind carries the name of every room it suits as a key,
// and each free place of a room asks for its room's key, so that the filling draws into a room
// only the things that suit it.
inline constexpr std::pair<std::string_view, Room> kRoomNames[]
    = {{"study", kStudy}, {"pantry", kPantry}, {"parlour", kParlour}, {"dining_room", kDiningRoom},
        {"twin_halls", kTwinHalls}, {"clock_room", kClockRoom}, {"attic", kAttic}};

// The room of a backdrop ("study", "pantry", ...), or 0 for another name.
constexpr unsigned RoomOf(std::string_view backdrop)
{
    for (const auto& [name, room] : kRoomNames)
        if (name == backdrop)
            return room;
    return 0;
}

// Where a kind belongs in a room.
enum class Stand {
    Shelf, // small enough for a shelf or a sill
    Table, // stands on a table, a chest or a shelf
    Wall, // hangs on the wall
    Floor, // stands on the floor
    Lean, // stands on the floor, leaning against the wall or a piece of furniture
};

// The picture's size: a kind is painted at the size it has beside the others at a place's scale 1,
// so that a chair drawn beside a cup dwarfs it. Every thing a task may ask for is Small: the
// filling draws them into any free place.
enum class Size {
    Small, // 128 x 128
    Large, // 192 x 192
    Tall, // 128 x 256
};
constexpr int Width(Size size) { return size == Size::Large ? 192 : 128; }
constexpr int Height(Size size) { return size == Size::Small ? 128 : (size == Size::Large ? 192 : 256); }

struct Kind {
    const char* name; // the catalogue's name
    const char* picture; // below gui/objects
    int junction_y;
    const char* group; // "Clutter": scenery; "Things": what a task may ask for; "Differences"
    bool randomable; // drawn into free places and for the further tasks of a level
    bool takeable;
    const char* key; // the presentation's first key, or ""
    const char* title; // the text a task shows, or nullptr when no task asks for it
    const char* pair; // the text of a task asking for two of them
    unsigned rooms; // the rooms it suits (Room bits)
    Stand stand;
    Size size;

    constexpr int Width() const { return clutter::Width(size); }
    constexpr int Height() const { return clutter::Height(size); }
    constexpr float JunctionX() const { return static_cast<float>(Width()) / 2.0f; }
};

// Scenery: clicking it takes nothing, and a differences level never makes it a difference.
constexpr Kind Scenery(
    const char* name, int junction_y, unsigned rooms, Stand stand, Size size = Size::Small, const char* key = "")
{
    return {name, name, junction_y, "Clutter", false, false, key, nullptr, nullptr, rooms, stand, size};
}
// What the further tasks of a level are drawn from: it has a title, and a title for two of it.
constexpr Kind Thing(const char* name, int junction_y, unsigned rooms, Stand stand, const char* key, const char* title,
    const char* pair, Size size = Size::Small)
{
    return {name, name, junction_y, "Things", true, true, key, title, pair, rooms, stand, size};
}
// A difference of the twin halls: each stands in one of the two pictures only.
constexpr Kind Difference(const char* name, int junction_y, Stand stand)
{
    return {name, name, junction_y, "Differences", false, true, "", nullptr, nullptr, kTwinHalls, stand, Size::Small};
}

inline constexpr unsigned kKitchen = kPantry | kDiningRoom;
inline constexpr unsigned kBooks = kStudy | kParlour | kAttic | kTwinHalls;

inline constexpr Kind kKinds[] = {
    // Scenery.
    Scenery("book_green", 118, kBooks | kClockRoom, Stand::Shelf),
    Scenery("book_blue", 118, kBooks | kDiningRoom, Stand::Shelf),
    Scenery("apple_green", 116, kKitchen, Stand::Table),
    Scenery("bottle_green", 122, kPantry | kDiningRoom | kAttic | kTwinHalls, Stand::Shelf),
    Scenery("bottle_amber", 122, kPantry | kStudy | kAttic | kClockRoom | kDiningRoom | kTwinHalls, Stand::Shelf),
    Scenery("plate", 118, kKitchen | kParlour, Stand::Table),
    Scenery("coins", 118, kStudy | kClockRoom | kAttic | kParlour, Stand::Table, Size::Small, "brass"),
    Scenery("thimble", 118, kParlour | kAttic | kStudy, Stand::Table, Size::Small, "brass"),
    Scenery("candle_stub", 120, kEveryRoom, Stand::Table),
    Scenery("vase", 122, kParlour | kTwinHalls | kDiningRoom | kStudy, Stand::Table),
    Scenery("wall_plate", 124, kKitchen | kTwinHalls | kParlour, Stand::Wall),
    Scenery("jar", 120, kPantry | kStudy | kAttic | kClockRoom | kDiningRoom | kTwinHalls, Stand::Shelf),
    Scenery("spool", 118, kParlour | kAttic | kTwinHalls, Stand::Shelf),
    Scenery("cheese", 118, kKitchen, Stand::Table),
    Scenery("bread", 118, kKitchen, Stand::Table),
    Scenery("onion_string", 124, kPantry | kAttic, Stand::Wall),
    Scenery("herb_bunch", 124, kPantry | kAttic | kStudy | kDiningRoom, Stand::Wall),
    Scenery("sack", 182, kPantry | kAttic | kClockRoom, Stand::Floor, Size::Large),
    Scenery("barrel", 184, kPantry | kAttic | kDiningRoom, Stand::Floor, Size::Large),
    Scenery("crate", 184, kPantry | kAttic | kClockRoom | kTwinHalls, Stand::Floor, Size::Large),
    Scenery("basket", 182, kPantry | kParlour | kAttic | kDiningRoom | kTwinHalls, Stand::Floor, Size::Large),
    Scenery("broom", 250, kPantry | kAttic | kTwinHalls | kClockRoom, Stand::Lean, Size::Tall),
    Scenery("picture_frame", 124, kParlour | kTwinHalls | kStudy | kDiningRoom | kAttic | kClockRoom, Stand::Wall),
    Scenery("mirror", 124, kParlour | kTwinHalls | kAttic | kDiningRoom | kClockRoom, Stand::Wall),
    Scenery(
        "chair", 186, kDiningRoom | kParlour | kStudy | kClockRoom | kAttic | kTwinHalls, Stand::Floor, Size::Large),
    Scenery("potted_fern", 184, kParlour | kTwinHalls | kStudy | kDiningRoom, Stand::Floor, Size::Large),
    Scenery("globe", 122, kStudy | kParlour | kAttic | kClockRoom | kTwinHalls, Stand::Table),
    Scenery("cogwheel", 120, kClockRoom | kAttic | kStudy, Stand::Table),
    Scenery("wall_clock", 124, kClockRoom | kParlour | kDiningRoom | kTwinHalls, Stand::Wall),
    Scenery("lantern", 122, kAttic | kTwinHalls | kPantry | kClockRoom | kDiningRoom | kStudy, Stand::Table),
    Scenery("trunk", 184, kAttic | kTwinHalls | kStudy | kClockRoom, Stand::Floor, Size::Large),
    Scenery("rocking_horse", 184, kAttic | kParlour, Stand::Floor, Size::Large),
    Scenery("umbrella", 250, kTwinHalls | kParlour | kAttic | kStudy, Stand::Lean, Size::Tall),
    Scenery("longcase_clock", 250, kClockRoom | kTwinHalls | kStudy | kDiningRoom, Stand::Floor, Size::Tall),
    Scenery("pumpkin", 120, kPantry | kAttic, Stand::Floor),
    Scenery("bucket", 182, kPantry | kAttic | kClockRoom, Stand::Floor, Size::Large),
    Scenery("shield", 124, kTwinHalls | kStudy | kAttic, Stand::Wall),
    Scenery("candelabrum", 122, kDiningRoom | kTwinHalls | kParlour | kStudy | kClockRoom, Stand::Table),
    Scenery("cuckoo_clock", 124, kClockRoom | kParlour | kPantry | kDiningRoom, Stand::Wall),
    Scenery("tureen", 118, kDiningRoom | kPantry, Stand::Table),
    Scenery("decanter", 122, kDiningRoom | kParlour | kStudy, Stand::Table),
    Scenery("birdcage", 122, kParlour | kAttic | kTwinHalls | kDiningRoom, Stand::Table),
    // What the further tasks of a level are drawn from.
    Thing("bell", 120, kParlour | kDiningRoom | kClockRoom | kTwinHalls, Stand::Table, "brass", "Bell",
        "A pair of bells"),
    Thing("pear", 118, kKitchen | kParlour, Stand::Table, "fruit", "Pear", "A pair of pears"),
    Thing("mug", 120, kKitchen | kAttic | kClockRoom, Stand::Table, "tableware", "Mug", "A pair of mugs"),
    Thing("jug", 122, kKitchen | kParlour, Stand::Table, "tableware", "Jug", "A pair of jugs"),
    Thing("scroll", 116, kStudy | kAttic | kClockRoom | kTwinHalls, Stand::Table, "writing", "Scroll",
        "A pair of scrolls"),
    Thing("horseshoe", 118, kAttic | kPantry | kTwinHalls | kClockRoom, Stand::Wall, "", "Horseshoe",
        "A pair of horseshoes"),
    Thing("spoon", 112, kKitchen | kParlour, Stand::Table, "tableware", "Spoon", "A pair of spoons"),
    Thing("magnifier", 118, kStudy | kClockRoom | kParlour | kAttic, Stand::Table, "", "Magnifying glass",
        "A pair of magnifying glasses"),
    Thing("old_key", 110, kAttic | kClockRoom | kTwinHalls | kStudy | kPantry, Stand::Table, "", "Iron key",
        "A pair of iron keys"),
    Thing("quill", 116, kStudy | kParlour | kClockRoom, Stand::Table, "writing", "Quill", "A pair of quills"),
    Thing("hourglass", 122, kStudy | kClockRoom | kAttic, Stand::Table, "", "Hourglass", "A pair of hourglasses"),
    Thing("pocket_watch", 118, kClockRoom | kStudy | kParlour | kTwinHalls, Stand::Table, "brass", "Pocket watch",
        "A pair of pocket watches"),
    Thing("spectacles", 114, kStudy | kParlour | kClockRoom | kAttic | kDiningRoom, Stand::Table, "", "Spectacles",
        "A pair of spectacles"),
    Thing("compass", 118, kStudy | kAttic | kTwinHalls | kClockRoom, Stand::Table, "brass", "Compass",
        "A pair of compasses"),
    Thing("teapot", 120, kParlour | kKitchen, Stand::Table, "tableware", "Teapot", "A pair of teapots"),
    Thing("goblet", 122, kDiningRoom | kTwinHalls | kParlour, Stand::Table, "tableware", "Goblet", "A pair of goblets"),
    Thing("fork", 112, kKitchen, Stand::Table, "tableware", "Fork", "A pair of forks"),
    Thing("knife", 112, kKitchen | kStudy, Stand::Table, "tableware", "Knife", "A pair of knives"),
    Thing("egg", 118, kPantry | kDiningRoom, Stand::Table, "", "Egg", "A pair of eggs"),
    Thing("grapes", 120, kKitchen | kParlour, Stand::Table, "fruit", "Grapes", "Two bunches of grapes"),
    Thing("lemon", 116, kKitchen, Stand::Table, "fruit", "Lemon", "A pair of lemons"),
    Thing("ladle", 124, kKitchen, Stand::Wall, "tableware", "Ladle", "A pair of ladles"),
    Thing("fan", 118, kParlour | kTwinHalls | kAttic | kDiningRoom, Stand::Table, "", "Fan", "A pair of fans"),
    Thing("violin", 125, kParlour | kAttic | kStudy, Stand::Lean, "", "Violin", "A pair of violins"),
    Thing("doll", 122, kAttic | kParlour, Stand::Table, "toys", "Doll", "A pair of dolls"),
    Thing("spinning_top", 120, kAttic | kParlour | kTwinHalls, Stand::Table, "toys", "Spinning top",
        "A pair of spinning tops"),
    Thing("scissors", 114, kParlour | kAttic | kClockRoom | kStudy, Stand::Table, "tools", "Scissors",
        "A pair of scissors"),
    Thing("hammer", 116, kClockRoom | kAttic | kPantry, Stand::Table, "tools", "Hammer", "A pair of hammers"),
    Thing("oil_can", 120, kClockRoom | kAttic | kPantry, Stand::Table, "tools", "Oil can", "A pair of oil cans"),
    Thing("padlock", 120, kAttic | kTwinHalls | kClockRoom | kPantry, Stand::Table, "brass", "Padlock",
        "A pair of padlocks"),
    Thing("top_hat", 120, kTwinHalls | kParlour | kAttic, Stand::Table, "", "Top hat", "A pair of top hats"),
    Thing("walking_stick", 125, kTwinHalls | kParlour | kStudy | kAttic | kClockRoom, Stand::Lean, "", "Walking stick",
        "A pair of walking sticks"),
    Thing("chess_knight", 120, kParlour | kStudy | kTwinHalls, Stand::Table, "toys", "Chess knight",
        "A pair of chess knights"),
    Thing("envelope", 114, kStudy | kParlour | kTwinHalls | kClockRoom, Stand::Table, "writing", "Letter",
        "A pair of letters"),
    Thing("wine_glass", 122, kDiningRoom | kParlour | kPantry, Stand::Table, "tableware", "Wine glass",
        "A pair of wine glasses"),
    Thing("rolling_pin", 114, kPantry, Stand::Table, "", "Rolling pin", "A pair of rolling pins"),
    Thing("carrot", 116, kPantry | kDiningRoom, Stand::Table, "", "Carrot", "A pair of carrots"),
    Thing("salt_cellar", 120, kKitchen, Stand::Table, "tableware", "Salt cellar", "A pair of salt cellars"),
    Thing("pepper_mill", 122, kKitchen, Stand::Table, "tableware", "Pepper mill", "A pair of pepper mills"),
    Thing("alarm_clock", 120, kClockRoom | kStudy | kAttic, Stand::Table, "brass", "Alarm clock",
        "A pair of alarm clocks"),
    Thing("screwdriver", 114, kClockRoom | kAttic, Stand::Table, "tools", "Screwdriver", "A pair of screwdrivers"),
    Thing("seashell", 116, kParlour | kStudy | kTwinHalls, Stand::Table, "", "Seashell", "A pair of seashells"),
    Thing("tin_soldier", 122, kAttic | kStudy | kClockRoom, Stand::Table, "toys", "Tin soldier",
        "A pair of tin soldiers"),
    // The differences of the twin halls: each stands in one of the two pictures only. Each draws a
    // picture of its own, even where it looks like scenery: the catalogue keeps one presentation
    // a picture, so scenery sharing one would be taken by a click and could be made a difference.
    Difference("loose_apple", 116, Stand::Table),
    Difference("loose_book", 118, Stand::Shelf),
    Difference("vase_red", 122, Stand::Table),
    Difference("plate_turned", 124, Stand::Wall),
    Difference("bottle_grown", 122, Stand::Shelf),
    Difference("candle_moved", 120, Stand::Table),
};

constexpr const Kind* Find(std::string_view name)
{
    for (const Kind& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// How many kinds of a group (nullptr: any scenery or thing) suit a room.
constexpr int CountFor(unsigned room, const char* group = nullptr)
{
    int count = 0;
    for (const Kind& kind : kKinds) {
        const std::string_view g = kind.group;
        if ((kind.rooms & room) && (group ? g == group : (g == "Clutter" || g == "Things")))
            ++count;
    }
    return count;
}
constexpr int CountOf(const char* group)
{
    int count = 0;
    for (const Kind& kind : kKinds)
        if (std::string_view(kind.group) == group)
            ++count;
    return count;
}
constexpr bool ThingsAreSmall()
{
    for (const Kind& kind : kKinds)
        if (kind.randomable && kind.size != Size::Small)
            return false;
    return true;
}
static_assert(ThingsAreSmall(), "a free place may draw any thing");
static_assert(CountOf("Clutter") >= 30 && CountOf("Things") >= 30, "a catalogue of enough kinds");
static_assert(CountFor(kStudy) >= 30 && CountFor(kPantry) >= 30 && CountFor(kParlour) >= 30
        && CountFor(kDiningRoom) >= 30 && CountFor(kTwinHalls) >= 30 && CountFor(kClockRoom) >= 30
        && CountFor(kAttic) >= 30,
    "every room has enough kinds of its own to draw from");

} // namespace datagen::clutter
