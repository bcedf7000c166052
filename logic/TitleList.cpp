/*
 * Collects numbered title keys from a level and checks that the catalogue can supply each title.
 */
#include "logic/TitleList.h"

#include "library/Logger.h"
#include "logic/LevelDocument.h"
#include "logic/ObjsDataManager.h"

namespace tovak::brakken::logic {

std::list<std::string> load_titles(const LevelDocument& document, const std::string& path)
{
    std::list<std::string> titles;
    // The only way out is the first absent number: with @obj0, @obj1 and @obj3 present, two titles
    // are returned and the last is not reached.
    for (size_t n = 0;; ++n) {
        const std::string key = path + "/@obj" + std::to_string(n);
        if (!document.value_exist(key))
            return titles;
        titles.push_back(document.get_string(key));
    }
}

bool titles_in_catalogue(const ObjsDataManager& objects, const std::list<std::string>& titles)
{
    // Stops at the first title without an object, so later ones are not logged. An empty list
    // gives true.
    for (const std::string& title : titles) {
        if (objects.objs_with_title(title, false, true).empty()) {
            // "Не найден объект c item = false и title = " in the game's narrow code page.
            info_log << "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 title = "
                     << title << "\n";
            return false;
        }
    }
    return true;
}

} // namespace tovak::brakken::logic
