#pragma once
// A configuration store: element paths to their attributes (in the order added), read from and
// written to a small XML file under a "root" element. Values are addressed by keys of the form
// element "/@" attribute ("app/@dt"). The application store and the user store are made on first
// use, since the typed values register with them while static objects are built.
#include "library/ui/ConfigAttribute.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tovak {
namespace ui {

class BasicConfigValue;

class Config {
public:
    using Attribute = std::pair<std::string, ConfigAttribute>;
    using Attributes = std::vector<Attribute>;

    // Where reading a file stopped at a syntax error.
    struct LoadError {
        int line = 0;
        std::string text;
    };

    void register_value(BasicConfigValue* value);
    // Refreshes every registered value in registration order; true when one added its default.
    bool refresh_values();

    // The first attribute of that name in the key's element, or null.
    const Attribute* find_attribute(const char* key) const;
    bool value_exist(const char* key) const;
    // Appends the attribute to its element (made when missing), without looking for the name.
    void add_value(const char* key, const std::string& text);

    // Replaces the elements by the file's; false (and empty) when it cannot be opened. A syntax
    // error ends the reading: what came before it is kept and load_error() tells where.
    bool load(const std::string& path);
    // Writes every element, safely replacing the file; false when it cannot be written.
    bool save(const std::string& path) const;
    const LoadError* load_error() const { return m_load_error.line != 0 ? &m_load_error : nullptr; }
    // The file the store was last read from; empty when none could be opened.
    const std::string& file_name() const { return m_file_name; }

    // The attribute's text converted, or the default when the key is missing.
    template <class T>
    T value(const char* key, const T& default_value) const;
    // Replaces the attribute's text, or adds it ("true"/"false" for a new bool, "1"/"0" when one
    // is replaced).
    template <class T>
    void set_value(const char* key, const T& value);
    // The attribute's text converted, or `fallback` when the key is missing. A text that does not
    // convert is logged in one line naming the file, the key and the text, and is replaced in the
    // store by `fallback`: a setting the player's hand spoiled must not stop the program.
    template <class T>
    T value_or_reset(const char* key, const T& fallback)
    {
        try {
            return value<T>(key, fallback);
        } catch (const std::domain_error& failure) {
            report_bad_value(key, failure.what(), ConfigAttribute(fallback).text());
            set_value<T>(key, fallback);
            return fallback;
        }
    }

    const std::map<std::string, Attributes>& elements() const { return m_elements; }

private:
    Attribute* find(const char* key);
    void report_bad_value(const char* key, const char* failure, const std::string& fallback) const;

    std::vector<BasicConfigValue*> m_values;
    std::map<std::string, Attributes> m_elements;
    LoadError m_load_error;
    std::string m_file_name;
};

template <>
bool Config::value<bool>(const char* key, const bool& default_value) const;
template <>
int Config::value<int>(const char* key, const int& default_value) const;
template <>
unsigned int Config::value<unsigned int>(const char* key, const unsigned int& default_value) const;
template <>
float Config::value<float>(const char* key, const float& default_value) const;
template <>
std::string Config::value<std::string>(const char* key, const std::string& default_value) const;
template <>
void Config::set_value<bool>(const char* key, const bool& value);
template <>
void Config::set_value<int>(const char* key, const int& value);
template <>
void Config::set_value<unsigned int>(const char* key, const unsigned int& value);
template <>
void Config::set_value<float>(const char* key, const float& value);
template <>
void Config::set_value<std::string>(const char* key, const std::string& value);

// The two stores of the program.
Config& app_config();
Config& user_config();

// Splits "element/@attribute" at its last "@".
void split_config_key(const char* key, std::string& element, std::string& attribute);

} // namespace ui
} // namespace tovak
