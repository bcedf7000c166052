#pragma once
// The keys of a level's data file as the flat reader gives them (element path "/@" attribute,
// the root element left out: "level/window0/@position"), with the typed reads the level needs.
// The logic reads documents only through this, so that it stays apart from the XML parser.
#include <map>
#include <string>

namespace tovak::brakken::logic {

class LevelDocument {
public:
    void set(const std::string& key, const std::string& text) { m_values[key] = text; }
    void clear() { m_values.clear(); }

    bool value_exist(const std::string& key) const { return m_values.count(key) != 0; }
    // The text, or empty when absent.
    std::string get_string(const std::string& key) const;
    // The default when absent; a text that does not convert as a whole raises a runtime error
    // naming the key and the text.
    bool get_bool(const std::string& key, bool default_value) const;
    int get_int(const std::string& key, int default_value) const;
    unsigned int get_uint(const std::string& key, unsigned int default_value) const;
    float get_float(const std::string& key, float default_value) const;

    const std::map<std::string, std::string>& values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

} // namespace tovak::brakken::logic
