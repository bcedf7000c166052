#pragma once
// The player's inventory inside a running game: items picked up in the scene and keys carried over
// from earlier levels, in the order they were first added, each name once with a count of at least
// one. Locks and lamps take the items that carry their keys.
#include "logic/HeldItem.h"

#include <string>
#include <vector>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

class ObjsDataManager;

class HeldItems {
public:
    // The key tests look items up in that catalogue (none: no item carries a key). The handle is
    // the owner's and must outlive the items.
    explicit HeldItems(const ObjsDataManager* objects = nullptr) : m_objects(objects) { }

    bool contains(const std::string& name) const;
    void add_item(const std::string& name);
    // Takes one; the entry goes with its last one. False when not held.
    bool use_item(const std::string& name);
    // Whether a held item's catalogue entry carries the key. Items unknown to the catalogue (from
    // a play history or an autosave of an older catalogue) are passed over and reported.
    bool has_item_with_key(const std::string& key) const;
    // Takes one of the first item, in holding order, that carries the key.
    bool use_item_with_key(const std::string& key);

    const std::vector<HeldItem>& items() const { return m_items; }
    // Counts below one are dropped and an item held twice becomes one entry, so what is set can
    // always be written and read back.
    void set_items(const std::vector<HeldItem>& items);
    void set_objs_data(const ObjsDataManager* objects) { m_objects = objects; }

    // A version byte 0, the count, then per item a version byte 0, the name and the count.
    void write(io::OStream& stream) const;
    // Replaces the items, whatever the version bytes; an item with a count below one or held twice
    // is a damaged stream.
    void read(io::IStream& stream);

private:
    std::vector<HeldItem>::iterator find(const std::string& name);
    std::vector<HeldItem>::const_iterator find_with_key(const std::string& key) const;

    const ObjsDataManager* m_objects;
    std::vector<HeldItem> m_items;
};

} // namespace tovak::brakken::logic
