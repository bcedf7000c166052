#pragma once
// The running game's index of clickable objects: one range index per window and plane, holding
// each material object's drawn box in plane coordinates, refreshed every frame, and the searches a
// click, a cursor or the editor make at a field point.
#include "library/Geometry.h"
#include "library/HashRanger.h"
#include "logic/Shape.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovak::brakken::logic {

class Game;
class MaterialObj;
class Obj;
class Plane;
struct Window;

// An indexed object as searches visit it: plain pointers to the object and its shape, so that a
// visit takes no reference, and the weak pointer searches answer with.
struct IndexedObj {
    boost::weak_ptr<MaterialObj> weak;
    MaterialObj* obj;
    const Shape* shape;
};

class ObjsHashRangers {
public:
    using Ranger = hashranger::HashRanger<float, IndexedObj>;
    using Range = hashranger::Range<float>;

    // Drops every index and registration.
    void clear();
    // Re-inserts the objects whose box, window, plane or shape changed; objects with an empty box
    // are not indexed.
    void refresh(const std::vector<boost::shared_ptr<Obj>>& objs);
    // Drops an object leaving the game. Every indexed object lives: the game forgets the objects
    // it removes and clears the index before it releases its objects.
    void forget(const Obj* obj);

    // The objects under or near the point (within the search box), plane by plane from the first,
    // stopping at the first plane with an object exactly under it; each plane's objects highest
    // level first.
    std::vector<boost::weak_ptr<MaterialObj>> objs_at(const Game& game, const math::Point2<float>& point) const;
    // The object exactly under the point with the highest level, or none.
    boost::weak_ptr<MaterialObj> obj_at(const Game& game, const math::Point2<float>& point) const;
    // Whether a search at the point visits `obj` at all (indexed in the window under the point, its
    // box meeting the search box): false spares a search whose answer cannot hold it.
    bool may_be_at(const Game& game, const MaterialObj& obj, const math::Point2<float>& point) const;

    const std::vector<std::vector<boost::shared_ptr<Ranger>>>& rangers() const { return m_rangers; }

private:
    struct Registration {
        Ranger::Position position;
        int32_t window;
        int32_t plane;
        Range range;
        const Shape* shape;
    };

    // A search's box in the plane's coordinates: `side` wide around the point (0: the point).
    static Range search_box(const Window& window, const Plane& plane, const math::Point2<float>& point, float side);
    void search(const Game& game, const math::Point2<float>& point, bool exact,
        std::vector<boost::weak_ptr<MaterialObj>>& result) const;

    std::vector<std::vector<boost::shared_ptr<Ranger>>> m_rangers; // by window, then plane
    std::unordered_map<const MaterialObj*, Registration> m_registry;
    mutable std::vector<const IndexedObj*> m_candidates; // one plane's, kept to spare allocations
};

} // namespace tovak::brakken::logic
