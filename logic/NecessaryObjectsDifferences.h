#pragma once
// The differences mode: each start fills free places up to the level's percentage, then chooses
// among the placed objects the differences, each shown in one of the two pictures; every other
// object stands in both.
#include "logic/NecessaryObjects.h"

namespace tovak::brakken::logic {

class NecessaryObjectsDifferences : public NecessaryObjects {
public:
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Whether the pool can always supply the objects the pre-filled places lack for m_num.
    bool can_fill(Game& game, const std::vector<Place>& places) override;
    AutoMarkingResult fill(Game& game, std::vector<Place> places, float percentage) override;
    // Any catalogue will do.
    bool validate(const ObjsDataManager&) override { return true; }
};

} // namespace tovak::brakken::logic
