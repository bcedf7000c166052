/*
 * Keeps a spatial index of material objects for each window and plane, and answers point searches
 * from it. A refresh compares each object with its registration and re-inserts it when something
 * changed; the registration holds the position needed to erase the old entry, so registry and
 * indexes must change together. A search turns the field point into plane coordinates to collect
 * candidates, then tests their shapes in field coordinates. Entries hold plain pointers, so an
 * object must be forgotten, or the index cleared, before it is destroyed.
 */
#include "logic/ObjsHashRangers.h"

#include "logic/Game.h"
#include "logic/GameSettings.h"
#include "logic/MaterialObj.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

// What one plane's search found. The objects live while the search runs: nothing is released
// on the way.
struct SearchRecord {
    const ObjsDataManager& objects;
    math::Point2<float> point;
    FieldRect box; // around the point, side S, in field coordinates
    bool exact;
    // The best object is exactly under the point, the near ones are not. These pointers lead into
    // index entries, so the index must not change while the record is in use.
    const IndexedObj* best = nullptr;
    std::vector<const IndexedObj*> near;
};

// Boxes that merely share an edge do not overlap: 0 to 10 and 10 to 20 give false.
bool overlaps_strictly(const FieldRect& a, const FieldRect& b)
{
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

int32_t level_of(const IndexedObj* indexed) { return indexed->obj->m_presentation->m_level; }

// Sorts a candidate into best, near or neither. An object exactly under the point never becomes
// near, even when it loses to the best or is replaced by it. On equal levels the first visited
// stays: levels 3, 5, 5 leave the second one as best.
void test_candidate(SearchRecord& record, const IndexedObj& indexed)
{
    const MaterialObj* obj = indexed.obj;
    if (!obj->m_presentation->m_shown)
        return;
    const Shape& shape = *indexed.shape;
    if (shape.hit_test(record.point)) {
        if (!record.best || obj->m_presentation->m_level > level_of(record.best))
            record.best = &indexed;
        return;
    }
    if (record.exact)
        return; // an exact search answers the best alone
    const FieldRect& b = record.box;
    // The corners of the search box are probed. A shape that reaches into the box without covering
    // a corner counts as near just when its presentation is taken by its box.
    bool near = shape.hit_test({b.left, b.top}) || shape.hit_test({b.right, b.bottom})
        || shape.hit_test({b.left, b.bottom}) || shape.hit_test({b.right, b.top});
    // The visible box first: it is cheaper than the catalogue's answer and both must hold.
    if (!near && overlaps_strictly(shape.visible_box(), b)) {
        const boost::shared_ptr<PresentationData> look = record.objects.presentation(obj->presentation_name());
        near = look && look->m_take_by_box;
    }
    if (near)
        record.near.push_back(&indexed);
}

} // namespace

// Registrations hold positions inside the indexes, so both go together. The next refresh then
// inserts its objects afresh.
void ObjsHashRangers::clear()
{
    m_rangers.clear();
    m_registry.clear();
}

// Objects missing from the list keep their registration; leaving the index that way is the work of
// forget.
void ObjsHashRangers::refresh(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    for (const boost::shared_ptr<Obj>& item : objs) {
        auto* obj = dynamic_cast<MaterialObj*>(item.get());
        if (!obj)
            continue;
        const int32_t window = obj->m_presentation->m_window;
        const int32_t plane = obj->m_presentation->m_plane;
        const FieldRect box = obj->plane_box();
        const Range range{box.left, box.top, box.right, box.bottom};
        auto found = m_registry.find(obj);
        if (found != m_registry.end()) {
            const Registration& old = found->second;
            // The shape is compared by address because the entry stores that pointer: a replaced
            // shape needs a new entry even when the box is the same.
            if (old.window == window && old.plane == plane && old.range == range && old.shape == obj->m_shape.get())
                continue;
            // The entry is erased where it was registered, not where the object is now. This must
            // precede the registry erase, since old refers into that registration.
            m_rangers[static_cast<size_t>(old.window)][static_cast<size_t>(old.plane)]->erase(old.position);
            m_registry.erase(found);
        }
        // The old entry is already gone, so an object refused here simply leaves the index. The
        // negated comparisons also refuse NaN bounds, and negative numbers must not reach the
        // casts to size_t below.
        if (!obj->m_shape || window < 0 || plane < 0 || !(range.x1 - range.x0 > 0.0f) || !(range.y1 - range.y0 > 0.0f))
            continue;
        if (m_rangers.size() <= static_cast<size_t>(window))
            m_rangers.resize(static_cast<size_t>(window) + 1);
        auto& planes = m_rangers[static_cast<size_t>(window)];
        // Lower planes get empty indexes too, so a search can walk from plane 0 without meeting an
        // empty pointer. A first object on plane 2 creates indexes 0, 1 and 2.
        while (planes.size() <= static_cast<size_t>(plane))
            planes.push_back(boost::make_shared<Ranger>(1.0f));
        boost::weak_ptr<MaterialObj> weak = boost::static_pointer_cast<MaterialObj>(item);
        const Shape* shape = obj->m_shape.get();
        const Ranger::Position position
            = planes[static_cast<size_t>(plane)]->insert(range, IndexedObj{weak, obj, shape});
        m_registry.emplace(obj, Registration{position, window, plane, range, shape});
    }
}

void ObjsHashRangers::forget(const Obj* obj)
{
    // The cast gives null for an object of another class, and null is never a key, so such objects
    // fall out at the next test. The object must still be whole for the cast to work.
    auto found = m_registry.find(dynamic_cast<const MaterialObj*>(obj));
    if (found == m_registry.end())
        return;
    const Registration& old = found->second;
    m_rangers[static_cast<size_t>(old.window)][static_cast<size_t>(old.plane)]->erase(old.position);
    m_registry.erase(found);
}

ObjsHashRangers::Range ObjsHashRangers::search_box(
    const Window& window, const Plane& plane, const math::Point2<float>& point, float side)
{
    // The side is applied after the conversion, so it is measured in plane units. A side of 10
    // around a local x of 50 gives 45 to 55; a side of 0 gives a box without extent.
    const math::Point2<float> q = plane.to_local(window.to_local(point));
    const float half = side * 0.5f;
    return {q.x - half, q.y - half, q.x - half + side, q.y - half + side};
}

bool ObjsHashRangers::may_be_at(const Game& game, const MaterialObj& obj, const math::Point2<float>& point) const
{
    // Works from the range of the last refresh, as a search does, not from the object's present
    // box. True promises no hit: the shape, the shown flag and objects on earlier planes are not
    // looked at.
    const auto found = m_registry.find(&obj);
    if (found == m_registry.end())
        return false;
    const Registration& registration = found->second;
    const Windows& windows = game.windows();
    const uint32_t w = windows.index_at(point);
    if (w == Windows::npos || w != static_cast<uint32_t>(registration.window))
        return false;
    const Plane* plane = game.planes().at(static_cast<uint32_t>(registration.plane));
    if (!plane)
        return false;
    // The range index's own overlap test.
    const Range box = search_box(windows[w], *plane, point, game_settings().objs_box_search_size);
    const Range& r = registration.range;
    return r.x0 < box.x1 && r.x1 > box.x0 && r.y1 > box.y0 && r.y0 < box.y1;
}

void ObjsHashRangers::search(const Game& game, const math::Point2<float>& point, bool exact,
    std::vector<boost::weak_ptr<MaterialObj>>& result) const
{
    // Answers are appended to the result, which is not cleared first.
    const Windows& windows = game.windows();
    const uint32_t w = windows.index_at(point);
    if (w == Windows::npos || w >= m_rangers.size())
        return;
    const float side = game_settings().objs_box_search_size;
    const Window& window = windows[w];
    const auto& planes = m_rangers[w];
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane* plane = game.planes().at(static_cast<uint32_t>(i));
        // More indexes may exist than the game has planes; the walk ends at the first plane the
        // game lacks.
        if (!plane)
            break;
        const Range box = search_box(window, *plane, point, exact ? 0.0f : side);
        const float x0 = point.x - side * 0.5f;
        const float y0 = point.y - side * 0.5f;
        SearchRecord record{game.objs_data(), point, {x0, y0, x0 + side, y0 + side}, exact, {}, {}};
        // The entries first, asking for each object's and shape's memory on the way, then the
        // candidate tests in the same order: the objects' memory arrives together rather than one
        // object after another.
        m_candidates.clear();
        // The candidates point at entries inside the index, so it must stay unchanged until they
        // are tested. The list is shared by all searches of this object, so two must not run at
        // once.
        planes[i]->search(box, [this](const Ranger::Entry& entry) {
            m_candidates.push_back(&entry.value);
            __builtin_prefetch(&entry.value.obj->m_presentation->m_shown);
            __builtin_prefetch(entry.value.shape);
        });
        for (const IndexedObj* candidate : m_candidates)
            test_candidate(record, *candidate);
        if (record.best) {
            // Near objects below the best are dropped, the last one moving into the gap.
            const int32_t level = level_of(record.best);
            // The index stays put after a removal because the entry moved in is still untested.
            // With a best level of 5, near levels 2, 7, 5, 1 become 1, 7, 5 and then 5, 7.
            for (size_t n = 0; n < record.near.size();) {
                if (level_of(record.near[n]) < level) {
                    record.near[n] = record.near.back();
                    record.near.pop_back();
                } else {
                    ++n;
                }
            }
        }
        if (exact) {
            if (record.best)
                result.push_back(record.best->weak);
        } else {
            // The best goes in first, so near objects of its own level come out before it. A best
            // of level 5 with near levels 5, 7 is answered as near 7, near 5, best.
            std::vector<const IndexedObj*> found;
            found.reserve(record.near.size() + 1);
            if (record.best)
                found.push_back(record.best);
            for (const IndexedObj* near : record.near)
                found.push_back(near);
            // Highest level first; among equal levels the later one first.
            std::vector<size_t> order(found.size());
            for (size_t n = 0; n < order.size(); ++n)
                order[n] = n;
            // Sorting positions gives equal levels a definite order, which std::sort alone does
            // not promise.
            std::sort(order.begin(), order.end(), [&found](size_t a, size_t b) {
                const int32_t la = level_of(found[a]);
                const int32_t lb = level_of(found[b]);
                return la != lb ? la > lb : a > b;
            });
            for (size_t n : order)
                result.push_back(found[n]->weak);
        }
        // Near objects alone do not stop the walk, so the result may gather them from several
        // planes.
        if (record.best)
            return;
    }
}

std::vector<boost::weak_ptr<MaterialObj>> ObjsHashRangers::objs_at(
    const Game& game, const math::Point2<float>& point) const
{
    std::vector<boost::weak_ptr<MaterialObj>> result;
    search(game, point, false, result);
    return result;
}

boost::weak_ptr<MaterialObj> ObjsHashRangers::obj_at(const Game& game, const math::Point2<float>& point) const
{
    std::vector<boost::weak_ptr<MaterialObj>> result;
    search(game, point, true, result);
    // An exact search returns right after its first answer, so the result holds one object at
    // most.
    return result.empty() ? boost::weak_ptr<MaterialObj>() : result.front();
}

} // namespace tovak::brakken::logic
