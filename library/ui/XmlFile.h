#pragma once
// A data file read at once into keys of the form element path "/@" attribute, the root element's
// name left out ("level/darkening/@file_name"); the root's own attributes keep its name. An element
// whose name ends with "." is numbered among the elements of the same path ("obj.00001/@a"), its
// descendants use the bare name ("obj./part/@b"). Only attributes make keys. Nothing is cached:
// each reader loads the file, takes what it needs and drops the document.
#include "library/ui/ConfigAttribute.h"

#include <map>
#include <string>

namespace tovak {
namespace ui {

class XmlFile {
public:
    // Empties the document and reads the file through the file layer. False when it cannot be
    // opened (empty, not loaded) or when the XML is broken part-way: then the keys read before the
    // fault stay, the document counts as loaded, and the stop is logged and kept in error().
    bool load(const char* file_name);

    bool loaded() const { return m_loaded; }
    // Where a broken file stopped, or empty.
    const std::string& error() const { return m_error; }

    bool value_exist(const std::string& key) const { return m_values.count(key) != 0; }
    bool value_exist(const char* key) const { return value_exist(std::string(key ? key : "")); }

    // The text, or empty when absent.
    std::string get_string(const std::string& key) const;
    std::string get_string_or(const char* key, const std::string& default_text) const;
    // The default when absent; a text that does not convert raises the conversion's error.
    bool get_bool(const char* key, bool default_value) const;
    int get_int(const char* key, int default_value) const;
    unsigned int get_uint(const char* key, unsigned int default_value) const;
    float get_float(const char* key, float default_value) const;

    const std::map<std::string, ConfigAttribute>& values() const { return m_values; }

private:
    const ConfigAttribute* find(const char* key) const;

    std::map<std::string, ConfigAttribute> m_values;
    bool m_loaded = false;
    std::string m_error;
};

} // namespace ui
} // namespace tovak
