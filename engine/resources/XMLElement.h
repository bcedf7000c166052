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
// The pairs stay where they were first put (their slots); a list of the slots by name gives the
// order, each beside its name's first unit, so that most steps of a search never reach the names.
class XMLAttributes {
public:
    using value_type = std::pair<std::wstring, std::wstring>;

    // A place of the order: the slot, and the first unit of its name mapped to an unsigned order
    // (0 for an empty name; a tie, even with an empty name, is settled by the names).
    struct Place_ {
        uint32_t mSlot;
        uint32_t mLead;
    };

    template <class Pair>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XMLAttributes::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = Pair*;
        using reference = Pair&;

        Iterator() = default;
        Iterator(Pair* slots, const Place_* at) : mSlots(slots), mAt(at) { }
        template <class Other>
        Iterator(const Iterator<Other>& other) : mSlots(other.mSlots), mAt(other.mAt)
        {
        }
        Pair& operator*() const { return mSlots[mAt->mSlot]; }
        Pair* operator->() const { return &mSlots[mAt->mSlot]; }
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
        const Place_* mAt = nullptr;
    };
    using iterator = Iterator<value_type>;
    using const_iterator = Iterator<const value_type>;

    iterator begin() { return iterator(mSlots.data(), mOrder.data()); }
    iterator end() { return iterator(mSlots.data(), mOrder.data() + mCount); }
    const_iterator begin() const { return const_iterator(mSlots.data(), mOrder.data()); }
    const_iterator end() const { return const_iterator(mSlots.data(), mOrder.data() + mCount); }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear()
    {
        mCount = 0;
        clear_pending();
    }

    iterator find(const std::wstring& name);
    const_iterator find(const std::wstring& name) const;
    size_t count(const std::wstring& name) const { return find(name) != end() ? 1 : 0; }
    // The value of `name`, inserted empty when missing.
    std::wstring& operator[](const std::wstring& name);
    // Sets the value; true when the name was not there before.
    bool insert_or_assign(const std::wstring& name, const std::wstring& value);
    // As insert_or_assign; returns the slot of the pair.
    size_t assign_slot(const std::wstring& name, const std::wstring& value, bool& added);

    // The pair in a slot; slots are numbered from 0 in the order their names first came.
    const value_type& slot(size_t at) const { return mSlots[at]; }
    std::wstring& slot_value(size_t at) { return mSlots[at].second; }

    // For the parser: the texts of the next pair, read straight into the map's own room, and
    // their storing as insert_or_assign stores a pair (returning the slot that holds it).
    // clear_pending empties them.
    std::wstring& pending_name()
    {
        value_type& pending = Pending();
        if (mStaleName) {
            pending.first.clear();
            mStaleName = false;
        }
        return pending.first;
    }
    std::wstring& pending_value()
    {
        value_type& pending = Pending();
        if (mStaleValue) {
            pending.second.clear();
            mStaleValue = false;
        }
        return pending.second;
    }
    // The pending name or value for a caller that replaces the whole text: it may still hold the
    // characters of a pair of an earlier item (overwriting them costs less than growing an
    // emptied text again).
    std::wstring& pending_name_room()
    {
        mStaleName = false;
        return Pending().first;
    }
    std::wstring& pending_value_room()
    {
        mStaleValue = false;
        return Pending().second;
    }
    size_t store_pending(bool& added);
    void clear_pending() { mStaleName = mStaleValue = true; }

private:
    // The position in the order where `name` is or would go.
    size_t LowerBound(const std::wstring& name, uint32_t lead) const;
    // The slot of `name`, made (with an empty value) when missing.
    size_t Place(const std::wstring& name, bool& added);
    // The slot after those in use, made when missing.
    value_type& Pending()
    {
        if (mCount == mSlots.size()) [[unlikely]]
            Grow();
        return mSlots[mCount];
    }
    void Grow();
    // Puts the slot mCount in use, at position `at` of the order.
    void Insert(size_t at, uint32_t lead);

    std::vector<value_type> mSlots; // the first mCount are in use, in the order they came
    std::vector<Place_> mOrder; // slots by name
    size_t mCount = 0;
    // The pending texts read as empty whatever they hold, until they are asked for.
    bool mStaleName = true;
    bool mStaleValue = true;
};

// The names of an item's attributes in the order they were given, kept as the slots of the
// item's attributes that hold them (so a listing copies no text).
class XMLNameList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::wstring;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::wstring*;
        using reference = const std::wstring&;

        const_iterator() = default;
        const_iterator(const XMLAttributes* names, const uint32_t* at) : mNames(names), mAt(at) { }
        const std::wstring& operator*() const { return mNames->slot(*mAt).first; }
        const std::wstring* operator->() const { return &mNames->slot(*mAt).first; }
        const_iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++mAt;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.mAt == b.mAt; }

    private:
        const XMLAttributes* mNames = nullptr;
        const uint32_t* mAt = nullptr;
    };

    explicit XMLNameList(const XMLAttributes* names) : mNames(names) { }
    // A copy lists the same slots of another item's attributes.
    XMLNameList(const XMLNameList& other, const XMLAttributes* names) : mNames(names), mSlots(other.mSlots)
    {
        mSlots.resize(other.mCount);
        mCount = other.mCount;
    }
    XMLNameList(const XMLNameList&) = delete;
    XMLNameList& operator=(const XMLNameList&) = delete;

    const_iterator begin() const { return const_iterator(mNames, mSlots.data()); }
    const_iterator end() const { return const_iterator(mNames, mSlots.data() + mCount); }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    const std::wstring& operator[](size_t i) const { return mNames->slot(mSlots[i]).first; }
    const std::wstring& back() const { return (*this)[mCount - 1]; }
    // The slot of the attributes that holds the i-th name.
    size_t slot_at(size_t i) const { return mSlots[i]; }
    void clear() { mCount = 0; }
    // Lists the name held in `slot` of the attributes.
    void push_back(size_t slot)
    {
        if (mCount == mSlots.size()) [[unlikely]]
            Grow();
        mSlots[mCount++] = static_cast<uint32_t>(slot);
    }

private:
    void Grow();

    const XMLAttributes* mNames;
    std::vector<uint32_t> mSlots;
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
    XMLNameList mAttributeOrder{&mAttributes};

    XMLElement() = default;
    XMLElement(const XMLElement& other)
        : mType(other.mType), mSection(other.mSection), mValue(other.mValue), mInstruction(other.mInstruction),
          mAttributes(other.mAttributes), mAttributeOrder(other.mAttributeOrder, &mAttributes)
    {
    }
    XMLElement& operator=(const XMLElement& other)
    {
        if (this != &other) {
            mType = other.mType;
            mSection = other.mSection;
            mValue = other.mValue;
            mInstruction = other.mInstruction;
            mAttributes = other.mAttributes;
            mAttributeOrder.clear();
            for (size_t i = 0; i < other.mAttributeOrder.size(); ++i)
                mAttributeOrder.push_back(other.mAttributeOrder.slot_at(i));
        }
        return *this;
    }
};

} // namespace Engine
