/*
 * Decides which gears mesh, which are joined and where a gear may snap. Everything rests on the
 * distance between two axes compared with the radii of the gear types. The general queries work
 * from axes_mesh() upwards through neighbour_axes() to connected(), reading the live gears each
 * time. The snap search instead takes a snapshot from components(), which numbers the chains once,
 * so that many gears can be tested against it. Such a snapshot holds only until a gear or an axis
 * changes.
 */
#include "gears/GearsImpl.h"

#include <algorithm>
#include <limits>

namespace tovak::gears {

namespace {

// Left squared to spare a root; the limits it is compared with are squared too, which keeps the
// order as long as they are not negative.
float squared_distance(math::Point2f a, math::Point2f b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The sizes of a gear type, worked out once for a search.
struct Sizes {
    float base;
    float outer;
};

// Meshing by sizes: the centres at least a tooth height beyond the touching of the base circles
// and no farther apart than the touching of the tip circles, both bounds included.
bool sizes_mesh(const Sizes& a, const Sizes& b, float tooth_h, math::Point2f point_a, math::Point2f point_b)
{
    const float d2 = squared_distance(point_a, point_b);
    // With base radii 40 and 30 and tooth height 10 the limits are 80 and 50 + 40 = 90: centres 80
    // to 90 apart mesh, while 79 is too close and 91 too far.
    const float lo = a.base + b.base + tooth_h;
    const float hi = a.outer + b.outer;
    return lo * lo <= d2 && d2 <= hi * hi;
}

Sizes sizes_of(const GearsSettings& s, int type) { return {s.base_radius(type), s.outer_radius(type)}; }

} // namespace

int Gears::axis_of(const Gear& gear) const
{
    if (!gear.is_on_axis())
        return -1;
    const std::vector<Axis>& axes = m_impl->m_axes;
    for (size_t i = 0; i < axes.size(); ++i)
        if (axes[i].m_gear.lock().get() == &gear)
            return static_cast<int>(i);
    return -1;
}

// The index must be valid; unlike gear_on(), this makes no range test.
math::Point2f Gears::axis_point(int index) const { return m_impl->m_axes[index].m_point; }

boost::shared_ptr<Gear> Gears::gear_on(int axis) const
{
    // Lets callers pass -1 or a stale index and get no gear back.
    if (axis < 0 || axis >= static_cast<int>(m_impl->m_axes.size()))
        return {};
    return m_impl->m_axes[axis].m_gear.lock();
}

boost::shared_ptr<Gear> Gears::gear_entry(const Gear& gear) const
{
    for (const auto& entry : m_impl->m_gears)
        if (entry.get() == &gear)
            return entry;
    return {};
}

bool Gears::can_mesh(int type_a, int type_b, math::Point2f point_a, math::Point2f point_b) const
{
    const GearsSettings& s = settings();
    return sizes_mesh(sizes_of(s, type_a), sizes_of(s, type_b), s.m_tooth_h, point_a, point_b);
}

// Judges the gears now on the two axes; a free axis meshes with nothing. With attached_only both
// gears must be fully attached, otherwise being referred to by the axis is enough.
bool Gears::axes_mesh(int i, int j, bool attached_only) const
{
    if (i == j)
        return false;
    const boost::shared_ptr<Gear> a = gear_on(i);
    const boost::shared_ptr<Gear> b = gear_on(j);
    if (!a || !b)
        return false;
    if (attached_only && (!a->is_attached() || !b->is_attached()))
        return false;
    return can_mesh(a->type(), b->type(), axis_point(i), axis_point(j));
}

std::vector<unsigned int> Gears::neighbour_axes(int axis, bool attached_only) const
{
    std::vector<unsigned int> neighbours;
    const int count = static_cast<int>(m_impl->m_axes.size());
    for (int j = 0; j < count; ++j)
        if (axes_mesh(axis, j, attached_only))
            neighbours.push_back(static_cast<unsigned int>(j));
    return neighbours;
}

std::vector<boost::weak_ptr<Gear>> Gears::neighbour_gears(const Gear& gear, bool attached_only) const
{
    std::vector<boost::weak_ptr<Gear>> neighbours;
    const int axis = axis_of(gear);
    if (axis < 0)
        return neighbours;
    for (unsigned int j : neighbour_axes(axis, attached_only))
        neighbours.push_back(m_impl->m_axes[j].m_gear);
    return neighbours;
}

// Searches depth first from one axis along meshing neighbours. An axis is marked when it is
// pushed, so loops end and none is stacked twice. Equal valid indexes give true even if that axis
// is free.
bool Gears::connected(int from, int to, bool attached_only) const
{
    const int count = static_cast<int>(m_impl->m_axes.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    std::vector<bool> visited(count, false);
    std::vector<int> stack{from};
    visited[from] = true;
    while (!stack.empty()) {
        const int top = stack.back();
        stack.pop_back();
        if (top == to)
            return true;
        for (unsigned int next : neighbour_axes(top, attached_only)) {
            if (!visited[next]) {
                visited[next] = true;
                stack.push_back(static_cast<int>(next));
            }
        }
    }
    return false;
}

bool Gears::is_driven(const Gear& gear) const
{
    // Walks from the gear to the start point over fully attached gears. A gear found on no axis
    // yields -1, which connected() answers with false.
    return gear.is_attached() && settings().m_start_speed != 0.0f
        && connected(axis_of(gear), static_cast<int>(settings().m_start_point), true);
}

// Has no limit of reach and tests no meshing rule, unlike find_attach_axis(). On equal distances
// the lower index wins, and -1 means that every axis is taken.
int Gears::nearest_free_axis(const Gear& gear) const
{
    float best = std::numeric_limits<float>::infinity();
    int result = -1;
    const std::vector<Axis>& axes = m_impl->m_axes;
    for (size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].m_gear.lock())
            continue;
        const float d2 = squared_distance(gear.position(), axes[i].m_point);
        if (d2 < best) {
            best = d2;
            result = static_cast<int>(i);
        }
    }
    return result;
}

// Numbers the chains by flood fill. Starts are tried in rising order, so a chain carries its
// lowest axis index: if axes 0 and 2 mesh, 1 is free and 3 stands alone, chain_of is 0, -1, 0, 3.
// Gears still moving onto their axis count as well.
Gears::Components Gears::components() const
{
    const std::vector<Axis>& axes = m_impl->m_axes;
    const int count = static_cast<int>(axes.size());
    const GearsSettings& s = settings();
    Components result{std::vector<int>(count, -1), std::vector<int>(count, -1), {}, {}};
    for (size_t type = 0; type < s.m_gear_types.size(); ++type) {
        result.base.push_back(s.base_radius(static_cast<int>(type)));
        result.outer.push_back(s.outer_radius(static_cast<int>(type)));
    }
    for (int i = 0; i < count; ++i)
        if (const boost::shared_ptr<Gear> gear = axes[i].m_gear.lock())
            result.type_on[i] = gear->type();
    auto sizes = [&result](int type) { return Sizes{result.base[type], result.outer[type]}; };
    std::vector<int> stack;
    for (int start = 0; start < count; ++start) {
        if (result.chain_of[start] != -1 || result.type_on[start] == -1)
            continue;
        result.chain_of[start] = start;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int top = stack.back();
            stack.pop_back();
            for (int next = 0; next < count; ++next) {
                if (next == top || result.chain_of[next] != -1 || result.type_on[next] == -1)
                    continue;
                if (sizes_mesh(sizes(result.type_on[top]), sizes(result.type_on[next]), s.m_tooth_h, axes[top].m_point,
                        axes[next].m_point)) {
                    result.chain_of[next] = start;
                    stack.push_back(next);
                }
            }
        }
    }
    return result;
}

int Gears::find_attach_axis(const Gear& gear) const { return find_attach_axis(gear, components()); }

std::vector<bool> Gears::attach_targets() const
{
    std::vector<bool> targets(m_impl->m_axes.size(), false);
    // One snapshot serves all gears, since nothing on the board changes during the loop.
    const Components chains = components();
    for (const auto& gear : m_impl->m_gears) {
        const int axis = find_attach_axis(*gear, chains);
        if (axis != -1)
            targets[axis] = true;
    }
    return targets;
}

// Each candidate is tested against every other axis once: two meshing neighbours in one chain
// would close a loop, which is what joining gears already connected means.
int Gears::find_attach_axis(const Gear& gear, const Components& components) const
{
    const GearsSettings& s = settings();
    const std::vector<Axis>& axes = m_impl->m_axes;
    const int count = static_cast<int>(axes.size());
    const float reach2 = s.m_attach_distance * s.m_attach_distance;
    const math::Point2f shadow = gear.shadow_position();
    const int type = gear.type();
    const Sizes own{components.base[type], components.outer[type]};
    const float outer = own.outer;
    const float base = own.base;
    std::vector<int> meshing_chains;
    for (int i = 0; i < count; ++i) {
        if (components.type_on[i] != -1)
            continue;
        const math::Point2f point = axes[i].m_point;
        // Either the gear or its shadow may be within reach of the axis; a distance equal to the
        // reach still counts.
        if (!(reach2 >= squared_distance(gear.position(), point) || reach2 >= squared_distance(shadow, point)))
            continue;
        bool allowed = true;
        meshing_chains.clear();
        for (int j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const float e2 = squared_distance(point, axes[j].m_point);
            // Applies to free axes too: a gear may not hide one under its rim, though an axis
            // exactly on the rim is allowed.
            if (outer * outer > e2) {
                allowed = false;
                break;
            }
            const int other = components.type_on[j];
            if (other == -1)
                continue;
            const Sizes theirs{components.base[other], components.outer[other]};
            const float apart = base + theirs.base + s.m_tooth_h;
            // Closer than the lower meshing limit means overlap. At exactly that distance the
            // gears mesh, so the comparison is strict.
            if (e2 < apart * apart) {
                allowed = false;
                break;
            }
            if (sizes_mesh(own, theirs, s.m_tooth_h, point, axes[j].m_point))
                meshing_chains.push_back(components.chain_of[j]);
        }
        if (!allowed)
            continue;
        // Sorting puts equal chain numbers side by side. Neighbours in chains 0, 3, 0 become 0, 0,
        // 3 and the axis is refused; 0 and 3 alone pass, and the gear joins two separate chains.
        std::sort(meshing_chains.begin(), meshing_chains.end());
        if (std::adjacent_find(meshing_chains.begin(), meshing_chains.end()) != meshing_chains.end())
            continue;
        // The lowest index that passes wins, even when a later axis is nearer.
        return i;
    }
    return -1;
}

} // namespace tovak::gears
