// What the options, best results, credits and comics screens read, with the type each reader
// needs; a part of the start-up table, since the main menu opens these screens.
#include "tools/datagen/lint/DataLint.h"

#include <string>

namespace datalint {

// Builds the list on the first call and returns the same one from then on, so a caller may keep
// the reference. Entries whose keys follow a pattern are generated after the literal ones.
const std::vector<Required>& MenuScreensTable()
{
    // The lambda runs once, as the initializer of a static. That matters for more than speed: it
    // appends to the static keys below, and a second run would add every generated key again.
    static const std::vector<Required> kTable = [] {
        std::vector<Required> t = {
            {"", "gui/backgrounds/menu-scene", Kind::Picture},
            {"", "gui/backgrounds/credits-background", Kind::Picture},
            {"", "gui/comics/start/image0", Kind::Picture},
            {"", "gui/comics/start/image1", Kind::Picture},
            {"", "gui/comics/start/image2", Kind::Picture},
            {"", "menu/options-screen/background", Kind::ImageId},
            {"", "menu/best-results/background", Kind::ImageId},
            {"skin_en.xml", "menu/options-screen/background/@id", Kind::Text},
            {"skin_en.xml", "menu/best-results/background/@id", Kind::Text},
            {"", "menu/options-screen/music/thumb", Kind::ImageId},
            {"", "menu/options-screen/sound/thumb", Kind::ImageId},
            {"", "menu/options-screen/volumes_titles/font", Kind::FontId},
            {"", "menu/options-screen/check_boxes_titles/font", Kind::FontId},
            {"en.xml", "menu/options-screen/sound", Kind::Text},
            {"en.xml", "menu/options-screen/music", Kind::Text},
            {"en.xml", "menu/options-screen/full-screen", Kind::Text},
            {"en.xml", "menu/options-screen/acceleration_3d", Kind::Text},
            {"en.xml", "menu/options-screen/custom_cursors", Kind::Text},
            {"en.xml", "menu/best-results/default/player1", Kind::Text},
            {"en.xml", "menu/comics/start/@text0", Kind::Text},
            {"en.xml", "menu/comics/start/@text1", Kind::Text},
            {"en.xml", "menu/comics/start/@text2", Kind::Text},
            {"skin_en.xml", "menu/options-screen/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/options-screen/sound/title/@position", Kind::Point},
            {"skin_en.xml", "menu/options-screen/sound/title/@color", Kind::Color},
            {"skin_en.xml", "menu/options-screen/music/title/@position", Kind::Point},
            {"skin_en.xml", "menu/options-screen/music/title/@color", Kind::Color},
            {"skin_en.xml", "menu/options-screen/check_boxes_titles/@x", Kind::Int},
            {"skin_en.xml", "menu/options-screen/check_boxes_titles/@color", Kind::Color},
            {"skin_en.xml", "menu/options-screen/measuring-sound/@path", Kind::Text},
            {"skin_en.xml", "menu/best-results/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/best-results/name/@position", Kind::Point},
            {"skin_en.xml", "menu/best-results/name/@offset", Kind::Point},
            {"skin_en.xml", "menu/best-results/name/@color", Kind::Color},
            {"skin_en.xml", "menu/best-results/name/font/@id", Kind::Text},
            {"skin_en.xml", "menu/best-results/time/@position", Kind::Point},
            {"skin_en.xml", "menu/best-results/time/@offset", Kind::Point},
            {"skin_en.xml", "menu/best-results/time/@color", Kind::Color},
            {"skin_en.xml", "menu/best-results/time/font/@id", Kind::Text},
            {"skin_en.xml", "menu/best-results/default/player1/@time", Kind::Int},
            {"skin_en.xml", "menu/credits/ok/@position", Kind::Point},
            {"skin_en.xml", "menu/comics/text/@dimensions", Kind::Size},
            {"skin_en.xml", "menu/comics/text/@color", Kind::Color},
            {"skin_en.xml", "menu/comics/text/font/@id", Kind::Text},
            {"skin_en.xml", "menu/comics/next/@position", Kind::Point},
            {"common_skin.xml", "menu/comics/@position_y", Kind::Int},
            {"common_skin.xml", "menu/comics/text/@char_appear_speed", Kind::Float},
        };
        // Owns the text of the generated keys. The entries are made from c_str(), so the strings
        // have to outlive the lambda in case an entry holds only the pointer; a local vector would
        // leave it dangling.
        static std::vector<std::string> keys;
        // Room for the 30 keys made below: 3 boxes in 8 looks, and 3 fragments with 2 attributes.
        keys.reserve(32);
        // These are the names of the boxes' pictures, not of their titles above: "acceleration"
        // stands here against "acceleration_3d" there, and "custom-cursors" against
        // "custom_cursors". Each box needs all eight looks, four plain and four checked.
        for (const char* box : {"full-screen", "acceleration", "custom-cursors"})
            for (const char* look : {"normal", "active", "selected", "disabled", "checked-normal", "checked-active",
                     "checked-selected", "checked-disabled"})
                keys.push_back(std::string("menu/options-screen/") + box + "/" + look);
        // The count of three matches image0 to image2 and @text0 to @text2 among the literal
        // entries, so a change in the number of fragments has to be made in all these places.
        for (int i = 0; i < 3; ++i)
            for (const char* attr : {"/@position", "/@dimensions"})
                keys.push_back("menu/comics/start/fragment" + std::to_string(i) + attr);
        // Pointers are taken only now that keys is complete. Adding a key during or after this
        // loop could move the strings and leave earlier pointers invalid.
        for (const std::string& k : keys) {
            // The prefix decides the sort of entry. "menu/comics/start/fragment1/@position"
            // becomes a Point of common_skin.xml and its "@dimensions" a Size, while
            // "menu/options-screen/full-screen/active" becomes an ImageId.
            if (k.rfind("menu/comics/", 0) == 0)
                t.push_back({"common_skin.xml", k.c_str(),
                    k.find("@position") != std::string::npos ? Kind::Point : Kind::Size});
            else
                t.push_back({"", k.c_str(), Kind::ImageId});
        }
        return t;
    }();
    return kTable;
}

} // namespace datalint
