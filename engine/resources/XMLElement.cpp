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

// The first unit of a name, below every unit for an empty name: ordered as the names are.
int64_t Lead(const std::wstring& name) { return name.empty() ? INT64_MIN : static_cast<int64_t>(name[0]); }

} // namespace

size_t XMLAttributes::LowerBound(const std::wstring& name) const
{
    const int64_t lead = Lead(name);
    size_t low = 0, high = mCount;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const int64_t other = mLeads[middle];
        if (other != lead ? other < lead : Less(mSlots[mOrder[middle]].first, name))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XMLAttributes::iterator XMLAttributes::find(const std::wstring& name)
{
    const size_t at = LowerBound(name);
    return at < mCount && Equal(mSlots[mOrder[at]].first, name) ? iterator(mSlots.data(), mOrder.data() + at) : end();
}

XMLAttributes::const_iterator XMLAttributes::find(const std::wstring& name) const
{
    const size_t at = LowerBound(name);
    return at < mCount && Equal(mSlots[mOrder[at]].first, name) ? const_iterator(mSlots.data(), mOrder.data() + at)
                                                                : end();
}

void XMLAttributes::Insert(size_t at)
{
    std::copy_backward(mOrder.begin() + static_cast<std::ptrdiff_t>(at),
        mOrder.begin() + static_cast<std::ptrdiff_t>(mCount), mOrder.begin() + static_cast<std::ptrdiff_t>(mCount + 1));
    std::copy_backward(mLeads.begin() + static_cast<std::ptrdiff_t>(at),
        mLeads.begin() + static_cast<std::ptrdiff_t>(mCount), mLeads.begin() + static_cast<std::ptrdiff_t>(mCount + 1));
    mOrder[at] = static_cast<uint32_t>(mCount);
    mLeads[at] = Lead(mSlots[mCount].first);
    ++mCount;
}

XMLAttributes::value_type& XMLAttributes::Place(const std::wstring& name, bool& added)
{
    const size_t at = LowerBound(name);
    added = !(at < mCount && Equal(mSlots[mOrder[at]].first, name));
    if (!added)
        return mSlots[mOrder[at]];
    value_type& slot = Pending();
    slot.first.assign(name);
    slot.second.clear();
    Insert(at);
    return slot;
}

std::wstring& XMLAttributes::operator[](const std::wstring& name)
{
    bool added;
    return Place(name, added).second;
}

bool XMLAttributes::insert_or_assign(const std::wstring& name, const std::wstring& value)
{
    bool added;
    Place(name, added).second.assign(value);
    return added;
}

XMLAttributes::value_type& XMLAttributes::store_pending(bool& added)
{
    value_type& pending = Pending();
    const size_t at = LowerBound(pending.first);
    added = !(at < mCount && Equal(mSlots[mOrder[at]].first, pending.first));
    if (!added) {
        value_type& slot = mSlots[mOrder[at]];
        slot.second.swap(pending.second);
        return slot;
    }
    Insert(at);
    return pending;
}

void XMLAttributes::Grow()
{
    mSlots.emplace_back();
    mOrder.push_back(0);
    mLeads.push_back(0);
}

} // namespace Engine
