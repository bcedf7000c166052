#pragma once
// How the files the program writes for its own XML reader spell element and attribute names, so
// that the reader gives every name back as it was: plain names bare, others in quotes.
#include <string>

namespace tovak {
namespace ui {

// Whether the reader takes the name bare and gives it back as it is.
bool is_plain_xml_name(const std::string& name);
// A name as the reader gives it back: bare when plain, else in quotes (inside which blanks, "<",
// ">", "=" and "/" are plain characters) with "&" and quotes as references.
std::string written_xml_name(const std::string& name);
// Before a bare ">" the reader takes a last value ending in "/" (or a last name that is empty or
// "/") as the mark of an empty element: true when the last attribute so written needs a lone "="
// after it, which closes that attribute first.
bool needs_closing_equals(const std::string& last_name, const std::string& last_value);

} // namespace ui
} // namespace tovak
