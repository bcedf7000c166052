#pragma once
// The by-keys play mode: the level asks for groups of objects, each a title, a set of keys and a
// number; any object whose presentation carries all the keys of a group counts for it.
#include "logic/KeysHolder.h"
#include "logic/NecessaryObjects.h"

namespace tovak::brakken::logic {

class NecessaryObjectsKeys : public NecessaryObjects {
public:
    struct Group {
        std::string m_title;
        KeysHolder m_keys;
        uint32_t m_num = 0; // objects to find
    };

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool can_fill(Game& game, const std::vector<Place>& places) override;
    // Each group in file order: its pre-filled places first, then random objects carrying its keys
    // into free places they fit; then the other pre-filled places and the percentage.
    AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) override;
    // Logs the keys of the first group that no object outside the items carries.
    bool validate(const ObjsDataManager& objects) override;
    // path + "/group0/@title", "/@num", "/@key0", ... up to the first group without a title.
    void load(const LevelDocument& document, const std::string& path) override;

    std::vector<Group> m_groups; // m_num of the base is read and not used
};

} // namespace tovak::brakken::logic
