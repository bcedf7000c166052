// What start-up reads, up to the main menu and its first dialogs, with the type each reader
// needs: the start-up files, the loading screen, the cursors, the main menu and its scene, the
// player screens, and the values the wave transition and the title stars read.
#include "tools/datagen/lint/DataLint.h"

#include <deque>
#include <string>
#include <utility>

namespace datalint {

// Builds, on the first call, one flat list of requirements, each row giving a file name, a key and
// the kind of value expected, and hands out that same list on every later call. Rows with fixed
// keys are written out as literals; families of keys that differ only in one name are put together
// in loops from short name lists. The generated keys live in static containers beside the table,
// because the rows are filled from pointers to their characters. The rows of two further tables
// are appended last, so a caller walks a single list. Nothing here opens a file or checks a value.
const std::vector<Required>& StartupTable()
{
    // The lambda runs once, when control first passes here, and that single run matters: the
    // static key containers inside it are appended to and never cleared, so a second run would add
    // their texts again. They finish construction before kTable does, so at program exit kTable is
    // destroyed first and its rows do not outlive the texts.
    static const std::vector<Required> kTable = [] {
        // In the rows below, a Kind::File key carries its extension ("gui/icon.png"), while a
        // Kind::Picture key leaves it out ("gui/backgrounds/menu-title"). The last part of a skin
        // key begins with "@" where an attribute is meant, so "menu/main/@position" is the
        // position attribute of menu/main. Several backgrounds have two rows, one for the skin's
        // "@id" and one for the image itself; keep both in step when renaming.
        std::vector<Required> t = {
            {"", "publisher.xml", Kind::File},
            {"", "language_id.xml", Kind::File},
            {"", "logic/levels/campaign.xml", Kind::File},
            {"", "logic/objects/static.xml", Kind::File},
            {"", "logic/objects/animated.xml", Kind::File},
            {"", "logic/objects/compound.xml", Kind::File},
            {"", "gui/objects/shadows/shadows.xml", Kind::File},
            {"", "music/playlist.txt", Kind::File},
            {"", "gui/icon.png", Kind::File},
            {"", "logo/publisher", Kind::Picture},
            {"", "logo/developer", Kind::Picture},
            {"", "gui/backgrounds/menu-title", Kind::Picture},
            {"", "gui/buttons/main-menu-bracket-left", Kind::Picture},
            {"", "gui/buttons/main-menu-bracket-right", Kind::Picture},
            {"", "menu/loading/background", Kind::InitImageId},
            {"", "menu/loading/progress", Kind::InitImageId},
            {"", "menu/loading/continue/normal", Kind::InitImageId},
            {"", "menu/loading/continue/active", Kind::InitImageId},
            {"", "menu/loading/continue/selected", Kind::InitImageId},
            {"", "menu/loading/continue/disabled", Kind::InitImageId},
            {"", "menu/main/publisher", Kind::ImageId},
            {"", "menu/main/developer", Kind::ImageId},
            {"", "menu/main/version/font", Kind::FontId},
            {"", "menu/select-player/list-box/font", Kind::FontId},
            {"", "menu/new-player/edit/font", Kind::FontId},
            {"en.xml", "menu/window_name", Kind::Text},
            {"en.xml", "menu/main/welcome", Kind::Text},
            {"en.xml", "menu/new-player/text", Kind::Text},
            {"skin_en.xml", "menu/loading/@position", Kind::Point},
            {"skin_en.xml", "menu/loading/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/loading/progress/@position", Kind::Point},
            {"skin_en.xml", "menu/loading/progress/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/loading/continue/@position", Kind::Point},
            {"skin_en.xml", "menu/loading/continue/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/main/@position", Kind::Point},
            {"skin_en.xml", "menu/main/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/main/welcome/@position", Kind::Point},
            {"skin_en.xml", "menu/main/welcome/@color", Kind::Color},
            {"skin_en.xml", "menu/main/welcome/font/@id", Kind::Text},
            {"skin_en.xml", "menu/main/publisher/@position", Kind::Point},
            {"skin_en.xml", "menu/main/publisher/@scale", Kind::Float},
            {"skin_en.xml", "menu/main/developer/@position", Kind::Point},
            {"skin_en.xml", "menu/main/developer/@scale", Kind::Float},
            {"skin_en.xml", "menu/main/effects/water/@animation_rows", Kind::Int},
            {"skin_en.xml", "menu/main/effects/water/@animation_time", Kind::Float},
            {"skin_en.xml", "menu/main/effects/water/@position", Kind::Point},
            {"skin_en.xml", "menu/main/effects/fog/@animation_rows", Kind::Int},
            {"skin_en.xml", "menu/main/effects/fog/@animation_time", Kind::Float},
            {"skin_en.xml", "menu/main/effects/fog/@position", Kind::Point},
            {"skin_en.xml", "menu/main/effects/fog/@additive_draw_mode", Kind::Bool},
            {"skin_en.xml", "menu/main/effects/lamps/animation/@rows", Kind::Int},
            {"skin_en.xml", "menu/main/effects/lamps/animation/@time", Kind::Float},
            {"skin_en.xml", "menu/main/effects/lamps/lamp0/@position", Kind::Point},
            {"skin_en.xml", "menu/main/effects/lamps/lamp0/@scale", Kind::Float},
            {"skin_en.xml", "menu/main/effects/owl/@animation_rows", Kind::Int},
            {"skin_en.xml", "menu/main/effects/owl/@animation_time", Kind::Float},
            {"skin_en.xml", "menu/main/effects/owl/@position", Kind::Point},
            {"skin_en.xml", "menu/main/effects/owl/@animation_interval", Kind::FloatPair},
            {"skin_en.xml", "menu/main/effects/spider/spider/@position", Kind::Point},
            {"skin_en.xml", "menu/main/effects/spider/spider/@speed", Kind::Float},
            {"skin_en.xml", "menu/main/effects/spider/spider/@animation_interval", Kind::FloatPair},
            {"skin_en.xml", "menu/main/effects/spider/spider/@animation_dt", Kind::Float},
            {"skin_en.xml", "menu/main/effects/spider/spider_web/@position", Kind::Point},
            {"skin_en.xml", "menu/new-player/text/@id", Kind::Text},
            {"skin_en.xml", "menu/new-player/text/@color", Kind::Color},
            {"skin_en.xml", "menu/new-player/text/@position_y", Kind::Float},
            {"skin_en.xml", "menu/new-player/edit/@position", Kind::Point},
            {"skin_en.xml", "menu/new-player/edit/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/select-player/list-box/@position", Kind::Point},
            {"skin_en.xml", "menu/select-player/list-box/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/loading/background/@id", Kind::Text},
            {"skin_en.xml", "menu/dialogs/question/background/@id", Kind::Text},
            {"skin_en.xml", "menu/new-player/background/@id", Kind::Text},
            {"skin_en.xml", "menu/select-player/background/@id", Kind::Text},
            {"", "menu/dialogs/question/background", Kind::ImageId},
            {"", "menu/new-player/background", Kind::ImageId},
            {"", "menu/select-player/background", Kind::ImageId},
            {"skin_en.xml", "menu/confirm-close-game/@type", Kind::Text},
            {"skin_en.xml", "menu/confirm-remove-player/@type", Kind::Text},
            {"skin_en.xml", "menu/confirm-remove-player/name/@position", Kind::Point},
            {"skin_en.xml", "menu/confirm-remove-player/name/@color", Kind::Color},
            {"skin_en.xml", "menu/confirm-remove-player/name/font/@id", Kind::Text},
            {"common_skin.xml", "menu/main/version/@position", Kind::Point},
            {"common_skin.xml", "menu/main/version/@color", Kind::Color},
            {"common_skin.xml", "menu/main/effects/title/fair/@stars_per_sec_per_pixel", Kind::Float},
            {"common_skin.xml", "menu/main/effects/title/star/@animation_rows", Kind::Int},
            {"common_skin.xml", "menu/main/effects/title/star/@animation_time", Kind::Float},
            {"common_skin.xml", "menu/wave_push_screen_effect/@fade_time", Kind::Float},
            {"common_skin.xml", "menu/wave_push_screen_effect/@segment_height", Kind::Int},
            {"common_skin.xml", "menu/wave_push_screen_effect/@wave_speed", Kind::Float},
            {"common_skin.xml", "menu/wave_push_screen_effect/@wave_amplitude_max", Kind::Float},
            {"common_skin.xml", "menu/wave_push_screen_effect/@wave_stretching", Kind::Float},
        };
        // These keys are whole string literals, which last as long as the program, so they need no
        // container of their own, unlike the joined keys further down.
        for (const char* wind : {"menu/main/effects/title/wind/@speed_x", "menu/main/effects/title/wind/@time",
                 "menu/main/effects/title/wind/@dtime", "menu/main/effects/title/wind/@impulse_abs",
                 "menu/main/effects/title/wind/@width"})
            t.push_back({"common_skin.xml", wind, Kind::FloatPair});
        static const char* const kButtons[] = {"play", "options", "results", "exit", "logoff"};
        // Static because the rows are given c_str() pointers: with a local vector the characters
        // would be gone once the lambda returns.
        static std::vector<std::string> keys;
        // Five buttons with two keys each make 10 strings, well inside the 64 reserved, so the
        // vector does not reallocate while it is filled.
        keys.reserve(64);
        // "play" gives "menu/main/play/@type" and "menu/main/play/@text_path"; a name added to
        // kButtons gets both rows without further changes.
        for (const char* b : kButtons) {
            keys.push_back(std::string("menu/main/") + b + "/@type");
            keys.push_back(std::string("menu/main/") + b + "/@text_path");
        }
        // A second pass, made only after the vector has its final size: a pointer taken during
        // filling could be left dangling if a later push_back moved the strings.
        for (const std::string& k : keys)
            t.push_back({"skin_en.xml", k.c_str(), Kind::Text});
        // The game's dialogs: their look, their text's place and their buttons' places.
        static const std::pair<const char*, std::vector<const char*>> kDialogs[] = {
            {"confirm-remove-results", {"ok", "cancel"}},
            {"continue-saved-game", {"load-saved-game", "start-new-game", "cancel"}},
            {"game-break", {"continue", "options", "exit"}},
            {"game-pause", {}},
            {"LevelCompleteScreen", {"continue"}},
            {"lose-life", {"continue"}},
            {"select-gamemode", {"campaign", "single", "back"}},
            {"mission-failed", {"restart"}},
        };
        static std::deque<std::string> dialogKeys; // keeps its texts in place as it grows
        // A dialog yields two rows plus one for each button: "confirm-remove-results" has two
        // buttons and so four rows, while "game-pause" has an empty list and gets only its type
        // and text position. The eight dialogs with their 14 buttons make 30 rows.
        for (const auto& [dialog, buttons] : kDialogs) {
            const std::string key = std::string("menu/") + dialog;
            dialogKeys.push_back(key + "/@type");
            // Here the pointer is taken right after the push, while more keys are still to come.
            // That holds only because push_back on a deque leaves existing elements where they
            // are; with a vector, growth could move the strings and spoil the earlier rows.
            t.push_back({"skin_en.xml", dialogKeys.back().c_str(), Kind::Text});
            dialogKeys.push_back(key + "/text/@position");
            t.push_back({"skin_en.xml", dialogKeys.back().c_str(), Kind::Point});
            for (const char* button : buttons) {
                dialogKeys.push_back(key + "/" + button + "/@position");
                t.push_back({"skin_en.xml", dialogKeys.back().c_str(), Kind::Point});
            }
        }
        static const char* const kCursors[] = {"pointer", "candle", "match", "lock_open", "lock", "magnify", "attach",
            "turn_on", "turn_off", "ghost_inside", "ghost_outside", "hand", "dragging"};
        // Holds two different keys for each cursor, alternating: the picture at an even index and
        // its skin offset at the following odd one.
        static std::vector<std::string> cursorKeys;
        // Thirteen cursors need 26 entries, which fit in the 32 reserved.
        cursorKeys.reserve(32);
        for (const char* c : kCursors) {
            cursorKeys.push_back(std::string("gui/cursors/") + c);
            cursorKeys.push_back(std::string("menu/cursors/") + c + "/@offset");
        }
        // Steps by two to take each pair together: i = 0 is "gui/cursors/pointer", wanted as a
        // picture, and i + 1 is "menu/cursors/pointer/@offset", wanted as a point from the skin.
        // Both pushes in the loop above must stay together and in that order, or the kinds would
        // be swapped and i + 1 could run past the end.
        for (size_t i = 0; i < cursorKeys.size(); i += 2) {
            t.push_back({"", cursorKeys[i].c_str(), Kind::Picture});
            t.push_back({"skin_en.xml", cursorKeys[i + 1].c_str(), Kind::Point});
        }
        static const char* const kEffects[]
            = {"water", "fog", "lamp_lighting", "owl_eyes", "spider_normal", "spider_up", "spider_down", "spider_web",
                "bridge_car", "tree", "title_letters_shape", "title_fair_top_shape", "title_star"};
        // The same scheme as for the buttons: static storage filled completely first, pointers
        // taken afterwards. The 13 effects fit in the 16 reserved.
        static std::vector<std::string> effectKeys;
        effectKeys.reserve(16);
        // "water" becomes "gui/effects/mainmenu/water", without an extension like the other
        // picture keys.
        for (const char* e : kEffects)
            effectKeys.push_back(std::string("gui/effects/mainmenu/") + e);
        for (const std::string& e : effectKeys)
            t.push_back({"", e.c_str(), Kind::Picture});
        // Each insert calls its function twice, once for begin() and once for end(), so the
        // function has to return the same container both times; iterators of two separate copies
        // would not form a range. Neither function may call StartupTable() in turn, since entering
        // the initialization of kTable again while it is running is undefined behaviour.
        t.insert(t.end(), MenuScreensTable().begin(), MenuScreensTable().end());
        t.insert(t.end(), CampaignTable().begin(), CampaignTable().end());
        // Handing the vector over to kTable does not disturb the key texts, which sit in their own
        // containers rather than in the rows' vector.
        return t;
    }();
    // Returned by reference to a static object, so callers may keep the reference or iterators
    // into the list until the program ends; it is const and does not change after it is built.
    return kTable;
}

} // namespace datalint
