#pragma once
// The running game's index of clickable objects: one range index per window and plane, holding
// each material object's drawn box in plane coordinates, refreshed every frame, and the searches a
// click, a cursor or the editor make at a field point.
#include "library/Geometry.h"
#include "library/HashRanger.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovak::brakken::logic {

class Game;
class MaterialObj;
class Obj;

// An indexed object: the weak pointer says whether it still lives, the plain one reaches it
// without taking a reference on every visit.
struct IndexedObj {
    boost::weak_ptr<MaterialObj> weak;
    MaterialObj* obj;
};

class ObjsHashRangers {
public:
    using Ranger = hashranger::HashRanger<float, IndexedObj>;
    using Range = hashranger::Range<float>;

    // Drops every index and registration.
    void clear();
    // Re-inserts the objects whose box, window or plane changed; objects with an empty box are
    // not indexed. Objects that left the game stay as expired entries until the next clear.
    void refresh(const std::vector<boost::shared_ptr<Obj>>& objs);

    // The objects under or near the point (within the search box), plane by plane from the first,
    // stopping at the first plane with an object exactly under it; each plane's objects highest
    // level first.
    std::vector<boost::weak_ptr<MaterialObj>> objs_at(const Game& game, const math::Point2<float>& point) const;
    // The object exactly under the point with the highest level, or none.
    boost::weak_ptr<MaterialObj> obj_at(const Game& game, const math::Point2<float>& point) const;

    const std::vector<std::vector<boost::shared_ptr<Ranger>>>& rangers() const { return m_rangers; }

private:
    struct Registration {
        Ranger::Position position;
        int32_t window;
        int32_t plane;
        Range range;
        boost::weak_ptr<MaterialObj> obj;
    };

    void search(const Game& game, const math::Point2<float>& point, bool exact,
        std::vector<boost::weak_ptr<MaterialObj>>& result) const;

    std::vector<std::vector<boost::shared_ptr<Ranger>>> m_rangers; // by window, then plane
    std::unordered_map<const MaterialObj*, Registration> m_registry;
};

} // namespace tovak::brakken::logic
