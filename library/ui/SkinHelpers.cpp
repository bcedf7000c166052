// The skin's text helpers: tokens, suffixed file names and the numbers of attribute texts.
#include "library/PathText.h"
#include "library/ThrowPoint.h"
#include "library/ui/PropertyText.h"
#include "library/ui/Skin.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>

namespace tovak::ui {

namespace {

template <class Text>
Text replace_all(const Text& text, const std::map<Text, Text>& tokens)
{
    Text result = text;
    for (const auto& [token, replacement] : tokens) {
        if (token.empty())
            continue;
        for (size_t at = result.find(token); at != Text::npos; at = result.find(token, at + replacement.size()))
            result.replace(at, token.size(), replacement);
    }
    return result;
}

} // namespace

std::string replace_tokens(const std::string& text, const Tokens& tokens) { return replace_all(text, tokens); }

std::wstring replace_tokens(const std::wstring& text, const std::map<std::wstring, std::wstring>& tokens)
{
    return replace_all(text, tokens);
}

std::string suffixed_file_name(const std::string& file, const std::string& suffix)
{
    const PathParts parts = split_path(file);
    const size_t extension_at
        = parts.extension.empty() ? file.size() : static_cast<size_t>(parts.extension.data() - file.data());
    return file.substr(0, extension_at) + "_" + suffix + file.substr(extension_at);
}

int parse_ints(const std::string& text, int count, std::vector<int>& values)
{
    values = read_int_list(text);
    if (values.size() > static_cast<size_t>(std::max(count, 0)))
        values.resize(static_cast<size_t>(std::max(count, 0)));
    return static_cast<int>(values.size());
}

bool read_float_by_stream(const std::string& text, float& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float read = 0.0f;
    in >> std::noskipws >> read;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return false;
    value = read;
    return true;
}

bool try_parse_float(const std::string& text, float& value)
{
    // Skin numbers are read every frame by some effects, and a stream costs a locale and an
    // allocation each time: a plain decimal number (a sign, then a digit or a point) is read
    // directly, to the same nearest float. Anything else, and a number out of a float's range,
    // is left to the stream, which decides as it always has.
    const char* first = text.data();
    const char* last = first + text.size();
    const char* start = first != last && *first == '+' ? first + 1 : first;
    const char* lead = start != last && *start == '-' && start == first ? start + 1 : start;
    if (lead != last && ((*lead >= '0' && *lead <= '9') || *lead == '.')) {
        float read = 0.0f;
        const auto [end, error] = std::from_chars(start, last, read);
        if (error == std::errc() && end == last) {
            value = read;
            return true;
        }
    }
    return read_float_by_stream(text, value);
}

void report_cast_error(const std::string& attr, const std::string& path)
{
    throw_runtime_error(__FILE__, __LINE__, "tovak::ui::`anonymous-namespace'::report_cast_error",
        "Attempt to read incorrect value of parameter '" + attr + "' on a path '" + path + "'");
}

} // namespace tovak::ui
