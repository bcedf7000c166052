/*
 * Keeps a short list searched from the front, so holding order decides which item serves a key.
 * Every change keeps each name single and its count at least one: add_item raises an existing
 * entry, use_item erases it at its last one, set_items merges and drops, and read refuses what
 * breaks the rule. Key questions go through find_with_key, which asks the catalogue about each
 * held name.
 */
#include "logic/HeldItems.h"

#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/ObjsDataManager.h"

#include <algorithm>
#include <limits>

namespace tovak::brakken::logic {

bool HeldItems::contains(const std::string& name) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const HeldItem& item) { return item.name == name; });
}

std::vector<HeldItem>::iterator HeldItems::find(const std::string& name)
{
    return std::find_if(m_items.begin(), m_items.end(), [&](const HeldItem& item) { return item.name == name; });
}

void HeldItems::add_item(const std::string& name)
{
    auto item = find(name);
    if (item != m_items.end())
        ++item->count;
    else
        m_items.push_back({name, 1});
}

bool HeldItems::use_item(const std::string& name)
{
    auto item = find(name);
    if (item == m_items.end())
        return false;
    // The last one takes its entry along, so a count of zero is never stored.
    if (item->count == 1)
        m_items.erase(item);
    else
        --item->count;
    return true;
}

void HeldItems::set_items(const std::vector<HeldItem>& items)
{
    // The argument must not be this object's own list: it would be emptied before the loop reads
    // it.
    m_items.clear();
    for (const HeldItem& item : items) {
        if (item.count < 1)
            continue;
        auto held = find(item.name);
        // The room left is compared before adding, since the sum itself could overflow. With
        // 2147483640 held and 10 more the room is 7, so the count stops at 2147483647.
        if (held == m_items.end())
            m_items.push_back(item);
        else
            held->count = item.count > std::numeric_limits<int32_t>::max() - held->count
                ? std::numeric_limits<int32_t>::max()
                : held->count + item.count;
    }
}

std::vector<HeldItem>::const_iterator HeldItems::find_with_key(const std::string& key) const
{
    if (!m_objects)
        return m_items.end();
    KeysHolder keys;
    keys.add(key);
    return std::find_if(m_items.begin(), m_items.end(), [&](const HeldItem& item) {
        const boost::shared_ptr<ObjData> data = m_objects->obj_data(item.name);
        // An unknown name does not end the search; a later item may still carry the key.
        if (!data) {
            error_log << "EXPECT: " << item.name << std::endl;
            return false;
        }
        return data->contain_keys(*m_objects, keys);
    });
}

bool HeldItems::has_item_with_key(const std::string& key) const { return find_with_key(key) != m_items.end(); }

bool HeldItems::use_item_with_key(const std::string& key)
{
    auto item = find_with_key(key);
    if (item == m_items.end())
        return false;
    // Passes a copy of the name, because use_item may erase the entry that owns the original.
    // Names are unique, so it finds this same entry again.
    return use_item(std::string(item->name));
}

// An item in the stream: a version byte 0, the name and the count.
void write_value(io::OStream& stream, const HeldItem& item)
{
    stream.put8(0);
    stream.write_string(item.name);
    stream.put32(item.count);
}

void HeldItems::write(io::OStream& stream) const
{
    stream.put8(0);
    io::write_sequence(stream, m_items);
}

void HeldItems::read(io::IStream& stream)
{
    uint8_t version;
    // A stream that fails here leaves the old items in place; past this point they are gone, and a
    // later failure keeps the items read so far.
    if (!stream.get8(version))
        return;
    m_items.clear();
    int32_t count;
    // An item takes its version byte, its name's length and its count.
    if (!stream.read_count(count, 1 + 4 + 4))
        return;
    for (int32_t i = 0; i < count; ++i) {
        HeldItem item;
        if (!stream.get8(version) || !stream.read_string(item.name) || !stream.get32(item.count))
            return;
        // Neither case can come from write(), as the list it writes holds each name once with a
        // positive count.
        if (item.count < 1 || contains(item.name)) {
            stream.fail("Invalid held item.");
            return;
        }
        m_items.push_back(std::move(item));
    }
}

} // namespace tovak::brakken::logic
