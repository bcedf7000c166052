#pragma once
// The pairs mode: each start places pairs, two objects of one title on two places; first one pair
// per listed title, then pairs of random titles up to the wanted number, then fillers up to the
// level's percentage.
#include "logic/NecessaryObjects.h"

#include <list>

namespace tovak::brakken::logic {

class NecessaryObjectsPairs : public NecessaryObjects {
public:
    NecessaryObjectsPairs() = default;
    // The task mode of TasksListPairs.
    explicit NecessaryObjectsPairs(int32_t task_mode) : m_task_mode(task_mode) { }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Twenty fillings without fillers; false when one of them makes a number of pairs other than
    // m_num.
    bool can_fill(Game& game, const std::vector<Place>& places) override;
    AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) override;
    // Logs the first title that no object outside the items has.
    bool validate(const ObjsDataManager& objects) override;
    // path + "/@obj0", "/@obj1", ... up to the first gap.
    void load(const LevelDocument& document, const std::string& path) override;

    int32_t m_task_mode = 0;
    std::list<std::string> m_titles;
};

} // namespace tovak::brakken::logic
