#pragma once
// Items that need a place and the places they may take, matched by augmenting paths: how many of
// some items can stand at once on a set of places. The fill checks ask it in the worst case.
#include <cstdint>
#include <vector>

namespace tovak::brakken::logic {

class PlaceMatching {
public:
    static constexpr int32_t kBarred = -2;
    static constexpr int32_t kFree = -1;

    // `candidates`: for each item, the numbers of the places it may take, ascending.
    PlaceMatching(size_t places, std::vector<std::vector<int32_t>> candidates);

    // Only the places of `allowed` can be taken; every assignment is dropped.
    void restrict_to(const std::vector<int32_t>& allowed);
    // Places the item, moving earlier items along other candidates where that makes room.
    bool attempt(size_t item);
    // Whether some place of `places` is still free.
    bool any_free(const std::vector<int32_t>& places) const;

    const std::vector<int32_t>& candidates(size_t item) const { return m_candidates[item]; }
    int32_t owner(int32_t place) const { return m_owner[static_cast<size_t>(place)]; }
    int32_t held(size_t item) const { return m_held[item]; }
    // Puts the item on a free place, or takes its place from it (kFree).
    void set_held(size_t item, int32_t place);

private:
    bool try_assign(size_t item);

    std::vector<std::vector<int32_t>> m_candidates;
    std::vector<int32_t> m_owner; // per place: kBarred, kFree or the item holding it
    std::vector<int32_t> m_held; // per item: its place or kFree
    std::vector<bool> m_visited;
};

} // namespace tovak::brakken::logic
