#include "engine/resources/XMLElement.h"

#include <algorithm>
#include <cstdint>

namespace Engine {
namespace {

// Plain 16-bit order, inline: attribute names are short.
bool Less(const std::wstring& a, const std::wstring& b)
{
    const size_t n = std::min(a.size(), b.size());
    const wchar_t* p = a.data();
    const wchar_t* q = b.data();
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return p[i] < q[i];
    return a.size() < b.size();
}

bool Equal(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first unit of a name as an unsigned number ordered as the units are; 0 for an empty name
// (which only the lowest unit also maps to: the names settle that tie).
uint32_t Lead(const std::wstring& name) { return name.empty() ? 0u : static_cast<uint32_t>(name[0]) ^ 0x80000000u; }

// Up to this many pairs a search walks the order from its start: the items of the game's files
// have a handful of attributes, and the walk's steps are easier to foresee than halvings.
constexpr size_t kWalk = 8;

} // namespace

[[gnu::always_inline]] inline size_t XMLAttributes::LowerBound(const std::wstring& name, uint32_t lead) const
{
    const Place_* order = mOrder.data();
    auto before = [&](size_t at) {
        const uint32_t other = order[at].mLead;
        return other != lead ? other < lead : Less(mSlots[order[at].mSlot].first, name);
    };
    if (mCount <= kWalk) {
        size_t at = 0;
        while (at < mCount && before(at))
            ++at;
        return at;
    }
    size_t low = 0, high = mCount;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XMLAttributes::iterator XMLAttributes::find(const std::wstring& name)
{
    const size_t at = LowerBound(name, Lead(name));
    return at < mCount && Equal(mSlots[mOrder[at].mSlot].first, name) ? iterator(mSlots.data(), mOrder.data() + at)
                                                                      : end();
}

XMLAttributes::const_iterator XMLAttributes::find(const std::wstring& name) const
{
    const size_t at = LowerBound(name, Lead(name));
    return at < mCount && Equal(mSlots[mOrder[at].mSlot].first, name)
        ? const_iterator(mSlots.data(), mOrder.data() + at)
        : end();
}

void XMLAttributes::Insert(size_t at, uint32_t lead)
{
    Place_* order = mOrder.data();
    for (size_t i = mCount; i > at; --i)
        order[i] = order[i - 1];
    order[at] = {static_cast<uint32_t>(mCount), lead};
    ++mCount;
    clear_pending(); // the next slot's texts are those of an earlier item
}

size_t XMLAttributes::Place(const std::wstring& name, bool& added)
{
    const uint32_t lead = Lead(name);
    const size_t at = LowerBound(name, lead);
    added = !(at < mCount && Equal(mSlots[mOrder[at].mSlot].first, name));
    if (!added)
        return mOrder[at].mSlot;
    value_type& slot = Pending();
    slot.first.assign(name);
    slot.second.clear();
    Insert(at, lead);
    return mCount - 1;
}

std::wstring& XMLAttributes::operator[](const std::wstring& name)
{
    bool added;
    return mSlots[Place(name, added)].second;
}

bool XMLAttributes::insert_or_assign(const std::wstring& name, const std::wstring& value)
{
    bool added;
    assign_slot(name, value, added);
    return added;
}

size_t XMLAttributes::assign_slot(const std::wstring& name, const std::wstring& value, bool& added)
{
    const size_t slot = Place(name, added);
    mSlots[slot].second.assign(value);
    return slot;
}

size_t XMLAttributes::store_pending(bool& added)
{
    pending_name();
    pending_value();
    value_type& pending = mSlots[mCount];
    const uint32_t lead = Lead(pending.first);
    const size_t at = LowerBound(pending.first, lead);
    added = !(at < mCount && Equal(mSlots[mOrder[at].mSlot].first, pending.first));
    if (!added) {
        const size_t slot = mOrder[at].mSlot;
        mSlots[slot].second.swap(pending.second);
        return slot;
    }
    Insert(at, lead);
    return mCount - 1;
}

void XMLAttributes::Grow()
{
    mSlots.emplace_back();
    mOrder.push_back({});
}

void XMLNameList::Grow() { mSlots.push_back(0); }

} // namespace Engine
