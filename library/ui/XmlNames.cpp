/*
 * Decides whether a name can be written bare and otherwise quotes and escapes it, so that it
 * survives being read back.
 */
#include "library/ui/XmlNames.h"

#include <algorithm>

namespace tovak {
namespace ui {

bool is_plain_xml_name(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned cast keeps bytes from 0x80 up plain; as negative chars they would fail the
        // comparison with 0x20.
        return byte > 0x20 && c != '"' && c != '<' && c != '>' && c != '&' && c != '=' && c != '/' && c != '?';
    });
}

std::string written_xml_name(const std::string& name)
{
    if (is_plain_xml_name(name))
        return name;
    std::string quoted = "\"";
    for (const char c : name) {
        // For example, a"b&c is written as "a&quot;b&amp;c".
        if (c == '&')
            quoted += "&amp;";
        else if (c == '"')
            quoted += "&quot;";
        else
            quoted += c;
    }
    return quoted + "\"";
}

bool needs_closing_equals(const std::string& last_name, const std::string& last_value)
{
    return last_name.empty() || last_name == "/" || (!last_value.empty() && last_value.back() == '/');
}

} // namespace ui
} // namespace tovak
