/*
 * Keeps values as text and converts them anew at each typed read. An absent key gives the caller's
 * default, while a present but malformed text throws, so a typing mistake in a level is not taken
 * for a missing value.
 */
#include "logic/LevelDocument.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace tovak::brakken::logic {

namespace {

// The whole text must be the number: "12" passes, while " 12", "12px", an empty text and an int of
// 3000000000 throw. The classic locale keeps the decimal point a dot whatever the program's locale
// is.
template <class T>
T convert(const std::string& key, const std::string& text, const char* kind)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        throw std::runtime_error("Cannot convert value to " + std::string(kind) + ": " + key + " = \"" + text + "\"");
    return value;
}

} // namespace

std::string LevelDocument::get_string(const std::string& key) const
{
    auto found = m_values.find(key);
    // Absent and empty look alike here; value_exist() tells them apart.
    return found == m_values.end() ? std::string() : found->second;
}

bool LevelDocument::get_bool(const std::string& key, bool default_value) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return default_value;
    // Case counts: "True" throws.
    if (found->second == "true" || found->second == "1")
        return true;
    if (found->second == "false" || found->second == "0")
        return false;
    throw std::runtime_error("Cannot convert value to bool: " + key + " = \"" + found->second + "\"");
}

int LevelDocument::get_int(const std::string& key, int default_value) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? default_value : convert<int>(key, found->second, "Int");
}

unsigned int LevelDocument::get_uint(const std::string& key, unsigned int default_value) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return default_value;
    // Stream extraction accepts a minus for unsigned types and wraps, so "-1" would become
    // 4294967295.
    if (found->second.find('-') != std::string::npos)
        throw std::runtime_error("Cannot convert value to UInt: " + key + " = \"" + found->second + "\"");
    return convert<unsigned int>(key, found->second, "UInt");
}

float LevelDocument::get_float(const std::string& key, float default_value) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? default_value : convert<float>(key, found->second, "float");
}

} // namespace tovak::brakken::logic
