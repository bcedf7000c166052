#pragma once
// A set of key names: the keys a presentation carries, or the keys a task or a lock asks for.
// Keys are ordered by their bytes and kept once each.
#include <set>
#include <string>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::logic {

class KeysHolder {
public:
    void add(const std::string& name) { m_keys.insert(name); }
    void remove(const std::string& name) { m_keys.erase(name); }
    void clear() { m_keys.clear(); }
    bool contains(const std::string& name) const { return m_keys.count(name) != 0; }
    // Whether every key of `other` is here (true for an empty `other`).
    bool contains_all(const KeysHolder& other) const;
    bool empty() const { return m_keys.empty(); }
    const std::set<std::string>& keys() const { return m_keys; }

    // A version byte 0, the count, then each key in ascending order.
    void write(io::OStream& stream) const;
    // Keeps the keys read before a failure of the stream.
    void read(io::IStream& stream);
    // Writes "Dumping keys..." and each key to the logger "Logic.KeysHolder".
    void dump() const;

    friend bool operator==(const KeysHolder&, const KeysHolder&) = default;

private:
    std::set<std::string> m_keys;
};

} // namespace tovak::brakken::logic
