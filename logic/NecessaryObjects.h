#pragma once
// What a level's play mode asks the player to find: checked against the catalogue when the level
// loads, filled into the level's free places at random when it starts (building the tasks list),
// and asked by the level editor whether a filling can fail.
#include "library/Object.h"
#include "logic/ObjPlacement.h"
#include "logic/Place.h"
#include "logic/TasksList.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class Game;
class LevelDocument;
class ObjsDataManager;

struct AutoMarkingResult {
    std::vector<ObjPlacement> placements; // in the order they were made
    boost::shared_ptr<TasksList> tasks_list;
};

class NecessaryObjects : public io::Object {
public:
    // Version byte, the wanted number of tasks, the tasks shown at once; each mode appends its own.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Whether every draw of fill meets the requirements on these places.
    virtual bool can_fill(Game& game, const std::vector<Place>& places) = 0;
    virtual AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) = 0;
    // Whether the catalogue can meet the requirements at all.
    virtual bool validate(const ObjsDataManager& objects) = 0;
    // path + "/@num" and path + "/@output_group", 0 when absent.
    virtual void load(const LevelDocument& document, const std::string& path);

    uint32_t m_num = 0;
    uint32_t m_output_group = 0;
};

} // namespace tovak::brakken::logic
