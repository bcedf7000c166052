#pragma once
// One item read by the XML parser. The record is meant to be reused from item to item: clearing
// it keeps the room its texts had, so a pass over a large file allocates almost nothing.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Attribute names to values, ordered by plain 16-bit comparison of the names; lookups are exact.
// The pairs stay where they were first put; a list of their places gives the order.
class XMLAttributes {
public:
    using value_type = std::pair<std::wstring, std::wstring>;

    template <class Pair>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XMLAttributes::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = Pair*;
        using reference = Pair&;

        Iterator() = default;
        Iterator(Pair* slots, const uint32_t* at) : mSlots(slots), mAt(at) { }
        template <class Other>
        Iterator(const Iterator<Other>& other) : mSlots(other.mSlots), mAt(other.mAt)
        {
        }
        Pair& operator*() const { return mSlots[*mAt]; }
        Pair* operator->() const { return &mSlots[*mAt]; }
        Iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++mAt;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.mAt == b.mAt; }

    private:
        template <class>
        friend class Iterator;
        Pair* mSlots = nullptr;
        const uint32_t* mAt = nullptr;
    };
    using iterator = Iterator<value_type>;
    using const_iterator = Iterator<const value_type>;

    iterator begin() { return iterator(mSlots.data(), mOrder.data()); }
    iterator end() { return iterator(mSlots.data(), mOrder.data() + mCount); }
    const_iterator begin() const { return const_iterator(mSlots.data(), mOrder.data()); }
    const_iterator end() const { return const_iterator(mSlots.data(), mOrder.data() + mCount); }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear() { mCount = 0; }

    iterator find(const std::wstring& name);
    const_iterator find(const std::wstring& name) const;
    size_t count(const std::wstring& name) const { return find(name) != end() ? 1 : 0; }
    // The value of `name`, inserted empty when missing.
    std::wstring& operator[](const std::wstring& name);
    // Sets the value; true when the name was not there before.
    bool insert_or_assign(const std::wstring& name, const std::wstring& value);

    // For the parser: the texts of the next pair, read straight into the map's own room, and
    // their storing as insert_or_assign stores a pair. clear_pending empties them.
    std::wstring& pending_name() { return Pending().first; }
    std::wstring& pending_value() { return Pending().second; }
    value_type& store_pending(bool& added);
    void clear_pending()
    {
        if (mCount < mSlots.size()) {
            mSlots[mCount].first.clear();
            mSlots[mCount].second.clear();
        }
    }

private:
    // The position in the order where `name` is or would go.
    size_t LowerBound(const std::wstring& name) const;
    // The slot of `name`, made (with an empty value) when missing.
    value_type& Place(const std::wstring& name, bool& added);
    // The slot after those in use, made when missing.
    value_type& Pending()
    {
        if (mCount == mSlots.size()) [[unlikely]]
            Grow();
        return mSlots[mCount];
    }
    void Grow();
    // Puts the slot mCount in use, at position `at` of the order.
    void Insert(size_t at);

    std::vector<value_type> mSlots; // the first mCount are in use, in the order they came
    std::vector<uint32_t> mOrder; // slots by name
    // Beside each place of the order, its name's first unit (below all units for an empty name):
    // most names differ there, and a search compares these without reaching for the names.
    std::vector<int64_t> mLeads;
    size_t mCount = 0;
};

// A list of names that keeps the room of its texts when cleared.
class XMLNameList {
public:
    using const_iterator = const std::wstring*;

    const_iterator begin() const { return mSlots.data(); }
    const_iterator end() const { return mSlots.data() + mCount; }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    const std::wstring& operator[](size_t i) const { return mSlots[i]; }
    const std::wstring& back() const { return mSlots[mCount - 1]; }
    void clear() { mCount = 0; }
    void push_back(const std::wstring& name)
    {
        if (mCount == mSlots.size()) [[unlikely]]
            mSlots.emplace_back();
        mSlots[mCount++].assign(name);
    }

private:
    std::vector<std::wstring> mSlots;
    size_t mCount = 0;
};

struct XMLElement {
    enum Type {
        TYPE_NONE = 0, // nothing read; also left when the file ends cleanly
        TYPE_START = 1, // a start tag, or the start of an empty-element tag
        TYPE_END = 2, // an end tag, or the end half of an empty-element tag
        TYPE_TEXT = 3, // text between tags
        TYPE_INSTRUCTION = 4, // "<?" target text "?>"
        TYPE_COMMENT = 5, // never delivered
    };

    int mType = TYPE_NONE;
    // The open elements joined by "/" when the item began (a start tag carries its parent's path).
    std::wstring mSection;
    // Tag name, text, or an instruction's target.
    std::wstring mValue;
    // An instruction's text after its target (from the blank that ended it) up to "?>".
    std::wstring mInstruction;
    XMLAttributes mAttributes;
    // Names in the order they were added; a name given again is listed again.
    XMLNameList mAttributeOrder;
};

} // namespace Engine
