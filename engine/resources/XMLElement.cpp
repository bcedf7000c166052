#include "engine/resources/XMLElement.h"

#include <algorithm>

namespace Engine {

size_t XMLAttributes::LowerBound(const std::wstring& name) const
{
    size_t low = 0, high = mCount;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (mSlots[middle].first < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XMLAttributes::iterator XMLAttributes::find(const std::wstring& name)
{
    const size_t at = LowerBound(name);
    return at < mCount && mSlots[at].first == name ? begin() + at : end();
}

XMLAttributes::const_iterator XMLAttributes::find(const std::wstring& name) const
{
    const size_t at = LowerBound(name);
    return at < mCount && mSlots[at].first == name ? begin() + at : end();
}

std::wstring& XMLAttributes::operator[](const std::wstring& name)
{
    const size_t at = LowerBound(name);
    if (at < mCount && mSlots[at].first == name)
        return mSlots[at].second;
    if (mCount == mSlots.size())
        mSlots.emplace_back();
    value_type& slot = mSlots[mCount];
    slot.first.assign(name);
    slot.second.clear();
    // Move the new pair down into place; swapping keeps every slot's room.
    for (size_t i = mCount; i > at; --i)
        std::swap(mSlots[i], mSlots[i - 1]);
    ++mCount;
    return mSlots[at].second;
}

bool XMLAttributes::insert_or_assign(const std::wstring& name, const std::wstring& value)
{
    const size_t before = mCount;
    (*this)[name].assign(value);
    return mCount != before;
}

void XMLNameList::push_back(const std::wstring& name)
{
    if (mCount == mSlots.size())
        mSlots.emplace_back();
    mSlots[mCount++].assign(name);
}

} // namespace Engine
