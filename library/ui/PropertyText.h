#pragma once
// The text forms of layout values kept in properties: a point or a size as "x; y", a colour as
// "r; g; b; a". Reading takes integers each followed by one separator character, so "3;4" reads
// as well as "3; 4". Value updaters of points, sizes and colours read these forms.
#include "engine/types/Color.h"
#include "library/Geometry.h"
#include "library/PropertyValueUpdater.h"

#include <string>
#include <vector>

namespace tovak {
namespace ui {

// The integers of the text, read while it holds them, each followed by one non-blank character.
std::vector<int> read_int_list(const std::string& text);
// The same read through a classic-locale stream, for any text: what read_int_list falls back on.
std::vector<int> read_int_list_by_stream(const std::string& text);

// Exactly two integers give the point, anything else (0, 0).
math::Point2<int> parse_point(const std::string& text);
std::string format_point(const math::Point2<int>& point);
// Three integers give an opaque colour, four a colour with its alpha, anything else opaque black.
Engine::Color parse_color(const std::string& text);
std::string format_color(const Engine::Color& color);

} // namespace ui

namespace properties {

// Exactly two integers.
template <>
struct PropertyTextReader<math::Point2<int>> {
    static bool read(const std::string& text, math::Point2<int>& value);
};
template <>
struct PropertyTextReader<math::Dimensions2<int>> {
    static bool read(const std::string& text, math::Dimensions2<int>& value);
};
// Three integers (opaque) or more (the first four).
template <>
struct PropertyTextReader<Engine::Color> {
    static bool read(const std::string& text, Engine::Color& value);
};

} // namespace properties
} // namespace tovak
