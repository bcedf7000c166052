/*
 * Flattens an XML file into a map from attribute paths to values and answers typed lookups on it.
 * load() walks the parser's start elements once, numbers the repeated ones and fills the map; the
 * getters then go through find() or the map and do not touch the file again.
 */
#include "library/ui/XmlFile.h"

#include "engine/resources/XMLParser.h"
#include "library/ui/XmlNumbering.h"
#include "library/ui/XmlParseStop.h"

namespace tovak {
namespace ui {

bool XmlFile::load(const char* file_name)
{
    m_values.clear();
    m_loaded = false;
    m_error.clear();
    Engine::XMLParser parser;
    if (!file_name || !parser.OpenFile(file_name))
        return false;
    const auto narrow
        = [&parser](const std::wstring& text) { return Engine::XMLNarrowString(text, parser.GetEncoding()); };
    XmlNumbering numbering;
    Engine::XMLElement item;
    while (parser.NextElement(&item)) {
        // Elements without attributes are skipped before numbering, so they use up no number: a
        // bare "obj." between two with attributes leaves those as 00001 and 00002.
        if (item.mType != Engine::XMLElement::TYPE_START || item.mAttributes.empty())
            continue;
        // The full path numbers dotted names; the key then drops everything up to the first "/":
        // the root's name, or only the leading "/" for the root itself.
        std::string path = narrow(item.mSection) + "/" + narrow(item.mValue);
        // The suffix is added after numbering, which looks for a "." at the very end: "root/obj."
        // becomes "root/obj.00001/@" and then "obj.00001/@".
        path = numbering.number(path) + "/@";
        path.erase(0, path.find('/') + 1);
        // Elements sharing a path without a trailing "." share keys, so the later value replaces
        // the earlier one.
        for (const auto& [name, value] : item.mAttributes)
            m_values[path + narrow(name)] = ConfigAttribute(narrow(value));
    }
    m_loaded = true;
    m_error = xml_parse_stop(parser);
    if (!m_error.empty()) {
        log_xml_parse_stop(parser);
        return false;
    }
    return true;
}

const ConfigAttribute* XmlFile::find(const char* key) const
{
    // A null key is looked up as the empty one, which load never stores because its keys contain
    // "/@".
    auto it = m_values.find(key ? key : "");
    return it == m_values.end() ? nullptr : &it->second;
}

std::string XmlFile::get_string(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second.text();
}

std::string XmlFile::get_string_or(const char* key, const std::string& default_text) const
{
    const ConfigAttribute* value = find(key);
    return value ? value->text() : default_text;
}

bool XmlFile::get_bool(const char* key, bool default_value) const
{
    const ConfigAttribute* value = find(key);
    return value ? static_cast<bool>(*value) : default_value;
}

int XmlFile::get_int(const char* key, int default_value) const
{
    const ConfigAttribute* value = find(key);
    return value ? static_cast<int>(*value) : default_value;
}

unsigned int XmlFile::get_uint(const char* key, unsigned int default_value) const
{
    const ConfigAttribute* value = find(key);
    return value ? static_cast<unsigned int>(*value) : default_value;
}

float XmlFile::get_float(const char* key, float default_value) const
{
    const ConfigAttribute* value = find(key);
    return value ? static_cast<float>(*value) : default_value;
}

} // namespace ui
} // namespace tovak
