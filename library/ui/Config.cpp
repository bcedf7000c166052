#include "library/ui/Config.h"

#include "engine/resources/XMLParser.h"
#include "library/Logger.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/XmlNames.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

namespace tovak {
namespace ui {

void split_config_key(const char* key, std::string& element, std::string& attribute)
{
    // A view: looking a value up every frame must not copy its key.
    const std::string_view text = key ? key : "";
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos) {
        element.clear();
        attribute = text;
        return;
    }
    attribute = text.substr(at + 1);
    element = text.substr(0, at > 0 ? at - 1 : 0); // less the "/" before the "@"
}

void Config::register_value(BasicConfigValue* value) { m_values.push_back(value); }

bool Config::refresh_values()
{
    bool added = false;
    for (BasicConfigValue* value : m_values)
        if (value->refresh())
            added = true;
    return added;
}

Config::Attribute* Config::find(const char* key)
{
    return const_cast<Attribute*>(static_cast<const Config*>(this)->find_attribute(key));
}

const Config::Attribute* Config::find_attribute(const char* key) const
{
    std::string element, attribute;
    split_config_key(key, element, attribute);
    auto found = m_elements.find(element);
    if (found == m_elements.end())
        return nullptr;
    for (const Attribute& entry : found->second)
        if (entry.first == attribute)
            return &entry;
    return nullptr;
}

bool Config::value_exist(const char* key) const { return find_attribute(key) != nullptr; }

void Config::report_bad_value(const char* key, const char* failure, const std::string& fallback) const
{
    const Attribute* attribute = find_attribute(key);
    error_log << "Configuration file \"" << m_file_name << "\": " << (key ? key : "") << " = \""
              << (attribute ? attribute->second.text() : std::string()) << "\" is refused (" << failure
              << "); the default \"" << fallback << "\" is used" << std::endl;
}

void Config::add_value(const char* key, const std::string& text)
{
    std::string element, attribute;
    split_config_key(key, element, attribute);
    m_elements[element].emplace_back(attribute, ConfigAttribute(text));
}

bool Config::load(const std::string& path)
{
    m_elements.clear();
    m_load_error = LoadError();
    m_file_name.clear();
    Engine::XMLParser parser;
    if (!parser.OpenFile(path))
        return false;
    m_file_name = path;
    // The file's bytes come back exactly as written: narrowed by the inverse of the decoder.
    const auto narrow
        = [&parser](const std::wstring& text) { return Engine::XMLNarrowString(text, parser.GetEncoding()); };
    Engine::XMLElement item;
    // The names of the open elements as the reader gives them back: the reader's own section
    // text keeps the references of quoted names undecoded.
    std::vector<std::wstring> open;
    while (parser.NextElement(&item)) {
        if (item.mType == Engine::XMLElement::TYPE_END && !open.empty())
            open.pop_back();
        if (item.mType != Engine::XMLElement::TYPE_START)
            continue;
        open.push_back(item.mValue);
        if (item.mAttributes.empty())
            continue;
        // The path without the root element's name; the root's own attributes keep its name.
        std::wstring full = open.size() == 1 ? open.front() : std::wstring();
        for (size_t i = 1; i < open.size(); ++i)
            full += (i > 1 ? L"/" : L"") + open[i];
        Attributes& attributes = m_elements[narrow(full)];
        for (const auto& [name, value] : item.mAttributes)
            attributes.emplace_back(narrow(name), ConfigAttribute(narrow(value)));
    }
    if (parser.HasFailed()) {
        m_load_error.line = parser.GetCurrentLineNum();
        m_load_error.text = narrow(parser.GetErrorText());
    }
    return true;
}

namespace {

// An element of the file: its attributes (when the store has any for its path) and the elements
// of the longer paths below it.
struct FileElement {
    const Config::Attributes* attributes = nullptr;
    std::map<std::string, FileElement> children;
};

void write_element(std::string& text, const std::string& name, const FileElement& element, size_t depth)
{
    const std::string indent(2 * depth, ' ');
    // "/>" makes the reader repeat the name as an end tag, which only a plain name survives.
    const bool closed_by_end_tag = !element.children.empty() || !is_plain_xml_name(name);
    text += indent + "<" + written_xml_name(name);
    // Each name once, with the first value: the one the store reads and sets. A second copy
    // written beside it would win when the file is read again.
    std::set<std::string> written;
    const Config::Attribute* last = nullptr;
    if (element.attributes != nullptr) {
        for (const Config::Attribute& attribute : *element.attributes) {
            if (!written.insert(attribute.first).second)
                continue;
            text += "\n" + indent + "  " + written_xml_name(attribute.first) + "=\""
                + Engine::XMLEncodeString(attribute.second.text()) + "\"";
            last = &attribute;
        }
    }
    if (closed_by_end_tag && last != nullptr && needs_closing_equals(last->first, last->second.text()))
        text += "\n" + indent + "=";
    if (!closed_by_end_tag) {
        // Right before "/>" a last name that is empty or "/" reads as the mark of the empty
        // element itself: the pair is lost and the element never ends, so that every later
        // element is read inside it. A blank first makes the reader store the pair.
        const bool pair_first = last != nullptr && (last->first.empty() || last->first == "/");
        text += pair_first ? "\n" + indent + "/>\n" : "/>\n";
        return;
    }
    text += ">\n";
    for (const auto& [child_name, child] : element.children)
        write_element(text, child_name, child, depth + 1);
    text += indent + "</" + written_xml_name(name) + ">\n";
}

// Whether the element or one below it has an attribute to write.
bool has_content(const FileElement& element)
{
    if (element.attributes != nullptr && !element.attributes->empty())
        return true;
    for (const auto& [name, child] : element.children)
        if (has_content(child))
            return true;
    return false;
}

// The components of an element path, or none when one is empty ("sound/", "/music", "a//b", or
// the empty path itself). The reader never makes a nameless element, nor a name holding "/" that
// it can end again, so such a path has no form it reads back; written without its empty part it
// would land on another element and replace that element's attributes.
std::vector<std::string> path_components(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    for (;;) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash == start)
            return {};
        components.push_back(path.substr(start, slash - start));
        if (slash == path.size())
            return components;
        start = slash + 1;
    }
}

// One line for each attribute a save leaves out, naming the file and the key, with the value the
// store read (the first of a name).
void report_left_out(const std::string& file, const std::string& element_path, const Config::Attributes& attributes)
{
    std::set<std::string> reported;
    for (const auto& [name, value] : attributes)
        if (reported.insert(name).second)
            error_log << "Configuration file \"" << file << "\": " << element_path << "/@" << name << " = \""
                      << value.text() << "\" is left out: its element path has an empty part, which the file "
                      << "cannot hold" << std::endl;
}

} // namespace

bool Config::save(const std::string& path) const
{
    // One element per path: "a/b" is the element b inside a, as the reader makes the path.
    FileElement root;
    for (const auto& [element_path, attributes] : m_elements) {
        const std::vector<std::string> components = path_components(element_path);
        if (components.empty()) {
            report_left_out(path, element_path, attributes);
            continue;
        }
        FileElement* element = &root;
        for (const std::string& component : components)
            element = &element->children[component];
        element->attributes = &attributes;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n";
    for (const auto& [name, element] : root.children)
        if (has_content(element))
            write_element(text, name, element, 1);
    text += "</root>\n";
    // Every start saves the settings it has just read: a file that already holds these bytes is
    // left alone, which spares two syncs to the disk before the first frame.
    const std::string on_disk = platform::MapPath(path);
    std::string held;
    if (platform::ReadWholeFile(on_disk, held) && held == text)
        return true;
    return platform::WriteFileAtomically(on_disk, text);
}

namespace {

template <class T>
T converted(const Config::Attribute* attribute, const T& default_value)
{
    return attribute ? static_cast<T>(attribute->second) : default_value;
}

} // namespace

template <>
bool Config::value<bool>(const char* key, const bool& default_value) const
{
    return converted(find_attribute(key), default_value);
}
template <>
int Config::value<int>(const char* key, const int& default_value) const
{
    return converted(find_attribute(key), default_value);
}
template <>
unsigned int Config::value<unsigned int>(const char* key, const unsigned int& default_value) const
{
    return converted(find_attribute(key), default_value);
}
template <>
float Config::value<float>(const char* key, const float& default_value) const
{
    return converted(find_attribute(key), default_value);
}
template <>
std::string Config::value<std::string>(const char* key, const std::string& default_value) const
{
    const Attribute* attribute = find_attribute(key);
    return attribute ? attribute->second.text() : default_value;
}

template <>
void Config::set_value<bool>(const char* key, const bool& value)
{
    if (Attribute* attribute = find(key))
        attribute->second = ConfigAttribute(value ? "1" : "0");
    else
        add_value(key, ConfigAttribute(value).text());
}
template <>
void Config::set_value<int>(const char* key, const int& value)
{
    if (Attribute* attribute = find(key))
        attribute->second = ConfigAttribute(value);
    else
        add_value(key, ConfigAttribute(value).text());
}
template <>
void Config::set_value<unsigned int>(const char* key, const unsigned int& value)
{
    if (Attribute* attribute = find(key))
        attribute->second = ConfigAttribute(value);
    else
        add_value(key, ConfigAttribute(value).text());
}
template <>
void Config::set_value<float>(const char* key, const float& value)
{
    if (Attribute* attribute = find(key))
        attribute->second = ConfigAttribute(value);
    else
        add_value(key, ConfigAttribute(value).text());
}
template <>
void Config::set_value<std::string>(const char* key, const std::string& value)
{
    if (Attribute* attribute = find(key))
        attribute->second = ConfigAttribute(value);
    else
        add_value(key, value);
}

Config& app_config()
{
    static Config store;
    return store;
}

Config& user_config()
{
    static Config store;
    return store;
}

} // namespace ui
} // namespace tovak
