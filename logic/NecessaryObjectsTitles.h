#pragma once
// The by-title play mode: the level lists titles; each start puts one object of every title into
// a place it fits, adds random extra titles up to the wanted number and fills up to the level's
// percentage.
#include "logic/NecessaryObjects.h"

#include <list>

namespace tovak::brakken::logic {

class NecessaryObjectsTitles : public NecessaryObjects {
public:
    // The base body, a version byte, then the titles.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;
    bool can_fill(Game& game, const std::vector<Place>& places) override;
    AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) override;
    // Logs the first title that no object outside the items has.
    bool validate(const ObjsDataManager& objects) override;
    // path + "/@obj0", "/@obj1", ... up to the first gap.
    void load(const LevelDocument& document, const std::string& path) override;

    std::list<std::string> m_titles;
};

} // namespace tovak::brakken::logic
