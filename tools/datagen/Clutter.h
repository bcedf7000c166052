#pragma once
// The small objects the hidden-object levels are crowded with, as the catalogue lists them: the
// generator paints their pictures and writes their records from this table, the placement tool
// stands them on the levels' places. Every picture is 128 x 128 with its junction point at the
// bottom middle, (64, junction_y), where the object stands.
#include <string_view>

namespace datagen::clutter {

struct Kind {
    const char* name; // the catalogue's name
    const char* picture; // below gui/objects
    int junction_y;
    const char* group; // "Clutter": scenery; "Things": what a task may ask for; "Differences"
    bool randomable; // drawn into free places and for the further tasks of a level
    bool takeable;
    const char* key; // the presentation's first key, or ""
    const char* title; // the text a task shows, or nullptr when no task asks for it
    const char* pair = nullptr; // the text of a task asking for two of them
};

inline constexpr Kind kKinds[] = {
    // Scenery: clicking it takes nothing, and a differences level never makes it a difference.
    {"book_green", "book_green", 118, "Clutter", false, false, "", nullptr},
    {"book_blue", "book_blue", 118, "Clutter", false, false, "", nullptr},
    {"apple_green", "apple_green", 116, "Clutter", false, false, "", nullptr},
    {"bottle_green", "bottle_green", 122, "Clutter", false, false, "", nullptr},
    {"bottle_amber", "bottle_amber", 122, "Clutter", false, false, "", nullptr},
    {"plate", "plate", 118, "Clutter", false, false, "", nullptr},
    {"coins", "coins", 118, "Clutter", false, false, "brass", nullptr},
    {"thimble", "thimble", 118, "Clutter", false, false, "brass", nullptr},
    {"candle_stub", "candle_stub", 120, "Clutter", false, false, "", nullptr},
    {"vase", "vase", 122, "Clutter", false, false, "", nullptr},
    {"wall_plate", "wall_plate", 124, "Clutter", false, false, "", nullptr},
    {"jar", "jar", 120, "Clutter", false, false, "", nullptr},
    {"spool", "spool", 118, "Clutter", false, false, "", nullptr},
    // What the further tasks of a level are drawn from.
    {"bell", "bell", 120, "Things", true, true, "brass", "Bell", "A pair of bells"},
    {"pear", "pear", 118, "Things", true, true, "", "Pear", "A pair of pears"},
    {"mug", "mug", 120, "Things", true, true, "tableware", "Mug", "A pair of mugs"},
    {"jug", "jug", 122, "Things", true, true, "tableware", "Jug", "A pair of jugs"},
    {"scroll", "scroll", 116, "Things", true, true, "", "Scroll", "A pair of scrolls"},
    {"horseshoe", "horseshoe", 118, "Things", true, true, "", "Horseshoe", "A pair of horseshoes"},
    {"spoon", "spoon", 112, "Things", true, true, "tableware", "Spoon", "A pair of spoons"},
    {"magnifier", "magnifier", 118, "Things", true, true, "", "Magnifying glass", "A pair of magnifying glasses"},
    // The differences of the twin halls: each stands in one of the two pictures only. Each draws a
    // picture of its own, even where it looks like scenery: the catalogue keeps one presentation
    // a picture, so scenery sharing one would be taken by a click and could be made a difference.
    {"loose_apple", "loose_apple", 116, "Differences", false, true, "", nullptr},
    {"loose_book", "loose_book", 118, "Differences", false, true, "", nullptr},
    {"vase_red", "vase_red", 122, "Differences", false, true, "", nullptr},
    {"plate_turned", "plate_turned", 124, "Differences", false, true, "", nullptr},
    {"bottle_grown", "bottle_grown", 122, "Differences", false, true, "", nullptr},
    {"candle_moved", "candle_moved", 120, "Differences", false, true, "", nullptr},
};

constexpr const Kind* Find(std::string_view name)
{
    for (const Kind& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

} // namespace datagen::clutter
