#pragma once
// The lists of titles that the level file names for a play mode ("/@obj0", "/@obj1", ...) and that
// tasks lists keep: read from the level, checked against the catalogue, stored as a count and the
// strings.
#include "library/IStream.h"
#include "library/OStream.h"

#include <cstdint>
#include <list>
#include <string>

namespace tovak::brakken::logic {

class LevelDocument;
class ObjsDataManager;

// path + "/@obj0", "/@obj1", ... up to the first gap.
std::list<std::string> load_titles(const LevelDocument& document, const std::string& path);
// Whether every title has an object outside the items; logs the first that has none.
bool titles_in_catalogue(const ObjsDataManager& objects, const std::list<std::string>& titles);

template <class Strings>
void write_titles(io::OStream& stream, const Strings& titles)
{
    stream.put32(static_cast<int32_t>(titles.size()));
    for (const std::string& title : titles)
        stream.write_string(title);
}

// Clears the list first; stops at the first string the stream cannot give.
template <class Strings>
void read_titles(io::IStream& stream, Strings& titles)
{
    titles.clear();
    int32_t count = 0;
    if (!stream.read_count(count, 4))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string title;
        if (!stream.read_string(title))
            return;
        titles.push_back(std::move(title));
    }
}

} // namespace tovak::brakken::logic
