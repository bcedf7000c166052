#include "logic/PlaceMatching.h"

#include <algorithm>

namespace tovak::brakken::logic {

PlaceMatching::PlaceMatching(size_t places, std::vector<std::vector<int32_t>> candidates)
    : m_candidates(std::move(candidates)), m_owner(places, kFree), m_held(m_candidates.size(), kFree),
      m_visited(m_candidates.size(), false)
{
}

void PlaceMatching::restrict_to(const std::vector<int32_t>& allowed)
{
    std::fill(m_owner.begin(), m_owner.end(), kBarred);
    for (int32_t place : allowed)
        m_owner[static_cast<size_t>(place)] = kFree;
    std::fill(m_held.begin(), m_held.end(), kFree);
}

bool PlaceMatching::attempt(size_t item)
{
    std::fill(m_visited.begin(), m_visited.end(), false);
    return try_assign(item);
}

bool PlaceMatching::any_free(const std::vector<int32_t>& places) const
{
    return std::any_of(places.begin(), places.end(), [this](int32_t place) { return owner(place) == kFree; });
}

void PlaceMatching::set_held(size_t item, int32_t place)
{
    if (m_held[item] >= 0)
        m_owner[static_cast<size_t>(m_held[item])] = kFree;
    m_held[item] = place;
    if (place >= 0)
        m_owner[static_cast<size_t>(place)] = static_cast<int32_t>(item);
}

bool PlaceMatching::try_assign(size_t item)
{
    m_visited[item] = true;
    for (int32_t place : m_candidates[item]) {
        int32_t& owner = m_owner[static_cast<size_t>(place)];
        if (owner == kBarred)
            continue;
        if (owner == kFree || (!m_visited[static_cast<size_t>(owner)] && try_assign(static_cast<size_t>(owner)))) {
            owner = static_cast<int32_t>(item);
            m_held[item] = place;
            return true;
        }
    }
    return false;
}

} // namespace tovak::brakken::logic
