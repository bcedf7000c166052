/*
 * Decides whether a random draw of objects into places can get stuck, and divides a group's
 * remaining need among its objects. run turns each item into the list of places it fits and asks
 * PlaceMatching how many of them other items can occupy at worst; if that is all of them, the
 * answer is false. split_group works on use counts alone.
 */
#include "logic/FillCheck.h"

#include "logic/ObjsDataManager.h"
#include "logic/PlaceMatching.h"
#include "logic/Selection.h"

#include <algorithm>
#include <numeric>

namespace tovak::brakken::logic {

std::vector<int32_t> candidate_places(
    const ObjsDataManager& objects, const ObjDataList& alternatives, const std::vector<Place>& places)
{
    std::vector<int32_t> result;
    for (size_t i = 0; i < places.size(); ++i) {
        for (const auto& alternative : alternatives) {
            if (fits(objects, *alternative, places[i])) {
                result.push_back(static_cast<int32_t>(i));
                // One fitting alternative is enough. Listing a place twice would spoil run, which
                // takes the list's size as a number of distinct places.
                break;
            }
        }
    }
    return result;
}

bool FillCheck::run(const ObjsDataManager& objects, const std::vector<ObjDataList>& required, const ObjDataList& spares,
    uint32_t extra, const std::vector<Place>& places)
{
    std::vector<std::vector<int32_t>> candidates;
    for (const ObjDataList& item : required)
        candidates.push_back(candidate_places(objects, item, places));
    // A spare object that fits no free place is never drawn into the level (the random placement
    // drops it and draws again), so it cannot make a filling fail: it is left out.
    for (const auto& spare : spares) {
        std::vector<int32_t> own = candidate_places(objects, {spare}, places);
        if (!own.empty())
            candidates.push_back(std::move(own));
    }
    // Required items are numbered first and the remaining spares after them, so spare s is item
    // required_count + s.
    PlaceMatching matching(places.size(), candidates);
    const size_t required_count = required.size();
    const size_t spare_count = candidates.size() - required_count;

    for (size_t k = 0; k < required_count; ++k) {
        const auto& own = matching.candidates(k);
        // Only k items come before item k, so they cannot fill more than k places: item 2 with
        // three places keeps at least one.
        if (own.size() > k)
            continue;
        matching.restrict_to(own);
        size_t taken = 0;
        for (size_t earlier = 0; earlier < k; ++earlier)
            taken += matching.attempt(earlier) ? 1 : 0;
        // If items 0 and 1 both fit only place 3, item 0 takes it and item 1 fails with 1 >= 1. An
        // item without places fails as well.
        if (taken >= own.size())
            return false;
    }

    if (spare_count < extra)
        return false;
    // A check without extra spares to place has nothing more to ask.
    if (extra == 0)
        return true;
    for (size_t s = 0; s < spare_count; ++s) {
        const size_t item = required_count + s;
        const auto& own = matching.candidates(item);
        // At most the required items and extra - 1 other spares are drawn before this one, so this
        // many places are enough.
        if (own.size() >= required_count + extra)
            continue;
        matching.restrict_to(own);
        size_t taken = 0;
        for (size_t r = 0; r < required_count; ++r)
            taken += matching.attempt(r) ? 1 : 0;
        // The other spares can take at most extra - 1 more: of 5 places with 3 taken and extra 2,
        // one is left.
        if (own.size() >= taken + extra)
            continue;
        // Here at most extra - 1 places are still open, so if the other spares can fill them at
        // all, no more are needed than can be drawn earlier. All are tried to find such a choice.
        for (size_t other = 0; other < spare_count; ++other) {
            if (other != s)
                taken += matching.attempt(required_count + other) ? 1 : 0;
        }
        if (taken >= own.size())
            return false;
    }
    return true;
}

SplitGroup split_group(const ObjDataList& objects, const std::vector<int32_t>& counts, int32_t need)
{
    SplitGroup result;
    if (objects.empty() || need <= 0)
        return result;
    std::vector<size_t> order(objects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts positions, not objects, so that counts and objects still match; equal counts keep
    // their given order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return counts[a] < counts[b]; });

    int32_t taken = 0;
    std::vector<size_t> reached;
    size_t next = 0;
    // Counts 0, 1, 3 with need 4: the first object is sure once to reach 1, then the first and
    // second once more, which makes 3. Another round would make 5, so these two become optional
    // with need 1.
    while (next < order.size()) {
        const int32_t level = counts[order[next]];
        while (next < order.size() && counts[order[next]] == level)
            reached.push_back(order[next++]);
        const bool last = next == order.size();
        int32_t levels = last ? -1 : counts[order[next]] - level;
        // Past the highest count there is no level to stop at, so the rounds go on until one
        // exceeds need. A need met exactly also ends that way, with optional objects and need 0.
        for (; last || levels > 0; --levels) {
            if (taken + static_cast<int32_t>(reached.size()) > need) {
                for (size_t index : reached)
                    result.optional.push_back(objects[index]);
                result.need = need - taken;
                return result;
            }
            for (size_t index : reached)
                result.sure.push_back(objects[index]);
            taken += static_cast<int32_t>(reached.size());
        }
    }
    return result;
}

} // namespace tovak::brakken::logic
