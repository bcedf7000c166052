/*
 * Decides by worst case whether the filling can get stuck. The constructor turns each spare object
 * into a numbered item with the places it can stand on, and split_group sorts each group's items
 * into sure and optional ones. run() then takes the items in turn: it limits the matching to the
 * places of the item under test, lets the competing items take what they can of them, and fails
 * when none is left free. The matching is shared by all these steps and changed by each, so their
 * order matters.
 */
#include "logic/GroupsFillCheck.h"

#include "logic/PlaceMatching.h"

#include <memory>

namespace tovak::brakken::logic {

namespace {

// The slots of one group as item numbers of the matching.
struct Slots {
    std::vector<size_t> sure;
    std::vector<size_t> optional;
    // How many of the optional items the filling draws; the sure ones are not counted in it.
    int32_t need = 0;
};

class Check {
public:
    Check(const ObjsDataManager& objects, const std::vector<GroupsFillCheck::Group>& groups,
        const std::vector<Place>& places)
    {
        std::vector<std::vector<int32_t>> candidates;
        auto add = [&](const boost::shared_ptr<ObjData>& object, std::vector<size_t>& into, size_t group) {
            // The list's size before the push is the new item's number. The candidates and
            // m_group_of grow together, so one number indexes both: groups with two and one
            // objects give items 0 and 1 in group 0 and item 2 in group 1.
            into.push_back(candidates.size());
            candidates.push_back(candidate_places(objects, {object}, places));
            m_group_of.push_back(group);
        };
        for (const GroupsFillCheck::Group& group : groups) {
            const SplitGroup split = split_group(group.objects, group.counts, group.need);
            Slots slots;
            slots.need = split.need;
            // The group is pushed only after its items are added, so m_groups.size() is already
            // its index here.
            for (const auto& object : split.sure)
                add(object, slots.sure, m_groups.size());
            for (const auto& object : split.optional)
                add(object, slots.optional, m_groups.size());
            m_groups.push_back(std::move(slots));
        }
        m_matching = std::make_unique<PlaceMatching>(places.size(), std::move(candidates));
    }

    bool run()
    {
        for (size_t g = 0; g < m_groups.size(); ++g) {
            const Slots& group = m_groups[g];
            for (size_t k = 0; k < group.sure.size(); ++k) {
                const auto& own = m_matching->candidates(group.sure[k]);
                // Only places this object could use matter; what others do elsewhere cannot block
                // it.
                m_matching->restrict_to(own);
                for (size_t before = 0; before < k; ++before)
                    m_matching->attempt(group.sure[before]);
                for (size_t h = 0; h < g; ++h) {
                    for (size_t slot : m_groups[h].sure)
                        m_matching->attempt(slot);
                }
                // Optional items of earlier groups come after all the sure ones and take only what
                // those leave or can be swapped out of.
                for (size_t h = 0; h < g; ++h)
                    place_optional(h, m_groups[h].need);
                if (!m_matching->any_free(own))
                    return false;
            }
            // With nothing left to draw, no optional item of this group will be placed, so none
            // needs a test.
            if (group.need <= 0)
                continue;
            for (size_t slot : group.optional) {
                const auto& own = m_matching->candidates(slot);
                m_matching->restrict_to(own);
                // Here the group's own sure items all compete, hence h <= g; the loop for sure
                // items counts only those before the tested one.
                for (size_t h = 0; h <= g; ++h) {
                    for (size_t sure : m_groups[h].sure)
                        m_matching->attempt(sure);
                }
                for (size_t h = 0; h < g; ++h)
                    place_optional(h, m_groups[h].need);
                place_optional(g, group.need - 1);
                if (!m_matching->any_free(own))
                    return false;
            }
        }
        return true;
    }

private:
    // Places up to `count` optional slots of the group; a slot that finds no place may take one
    // from an item whose group has another optional slot that can stand elsewhere.
    void place_optional(size_t g, int32_t count)
    {
        // Counts items that found a place, not items tried, so one that fails leaves its turn to
        // the next. A count of zero or less places nothing.
        int32_t placed = 0;
        for (size_t slot : m_groups[g].optional) {
            if (placed >= count)
                break;
            if (m_matching->attempt(slot) || swap_into(slot))
                ++placed;
        }
    }

    // Example: the slot can stand only on place 4, held by B, while C of B's group is unplaced and
    // could stand on free place 7. C goes to 7, B gives up 4 and the slot takes it, so B's group
    // still has as many items placed.
    bool swap_into(size_t slot)
    {
        for (int32_t place : m_matching->candidates(slot)) {
            const int32_t holder = m_matching->owner(place);
            if (holder < 0)
                continue;
            const size_t group = m_group_of[static_cast<size_t>(holder)];
            for (size_t other : m_groups[group].optional) {
                if (m_matching->held(other) != PlaceMatching::kFree)
                    continue;
                const int32_t free_place = first_free(other);
                if (free_place < 0)
                    continue;
                m_matching->set_held(other, free_place);
                // The holder lets go before the slot takes the place, so no place is given to two
                // items.
                m_matching->set_held(static_cast<size_t>(holder), PlaceMatching::kFree);
                m_matching->set_held(slot, place);
                return true;
            }
        }
        return false;
    }

    // Takes the first free place in candidate order; -1 when each one is held.
    int32_t first_free(size_t item) const
    {
        for (int32_t place : m_matching->candidates(item)) {
            if (m_matching->owner(place) == PlaceMatching::kFree)
                return place;
        }
        return -1;
    }

    std::vector<Slots> m_groups;
    // Leads swap_into from the item holding a place back to that item's group.
    std::vector<size_t> m_group_of; // per item
    std::unique_ptr<PlaceMatching> m_matching;
};

} // namespace

bool GroupsFillCheck::run(
    const ObjsDataManager& objects, const std::vector<Group>& groups, const std::vector<Place>& places)
{
    return Check(objects, groups, places).run();
}

} // namespace tovak::brakken::logic
