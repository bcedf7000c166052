#include "library/ui/Config.h"

#include "engine/resources/XMLParser.h"
#include "library/ui/ConfigValue.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cstring>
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
    Engine::XMLParser parser;
    if (!parser.OpenFile(path))
        return false;
    // The file's bytes come back exactly as written: narrowed by the inverse of the decoder.
    const auto narrow
        = [&parser](const std::wstring& text) { return Engine::XMLNarrowString(text, parser.GetEncoding()); };
    Engine::XMLElement item;
    while (parser.NextElement(&item)) {
        if (item.mType != Engine::XMLElement::TYPE_START || item.mAttributes.empty())
            continue;
        // The path without the root element's name; the root's own attributes keep its name.
        std::wstring full = item.mSection.empty() ? item.mValue : item.mSection + L"/" + item.mValue;
        const size_t slash = full.find(L'/');
        if (slash != std::wstring::npos)
            full.erase(0, slash + 1);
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

bool Config::save(const std::string& path) const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n";
    for (const auto& [element, attributes] : m_elements) {
        if (attributes.empty())
            continue;
        text += "  <" + element + "\n";
        for (size_t i = 0; i < attributes.size(); ++i) {
            text += "    " + attributes[i].first + "=\"" + Engine::XMLEncodeString(attributes[i].second.text()) + "\"";
            text += i + 1 == attributes.size() ? "/>\n" : "\n";
        }
    }
    text += "</root>\n";
    return platform::WriteFileAtomically(platform::MapPath(path), text);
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
