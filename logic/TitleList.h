#pragma once
// The titles that the level file names for a play mode ("/@obj0", "/@obj1", ...): read from the
// level and checked against the catalogue.
#include <list>
#include <string>

namespace tovak::brakken::logic {

class LevelDocument;
class ObjsDataManager;

// path + "/@obj0", "/@obj1", ... up to the first gap.
std::list<std::string> load_titles(const LevelDocument& document, const std::string& path);
// Whether every title has an object outside the items; logs the first that has none.
bool titles_in_catalogue(const ObjsDataManager& objects, const std::list<std::string>& titles);

} // namespace tovak::brakken::logic
