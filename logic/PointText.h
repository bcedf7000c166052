#pragma once
// The point text of the data files: two numbers separated by ";" ("12; -7"). The first number
// starts the text, the second follows the first ";"; either may be followed by anything. A text
// without ";" has y = 0. Numbers are read the same in every locale.
#include "library/Geometry.h"

#include <string>

namespace tovak::brakken::logic {

// Integers as atoi reads them (leading blanks, a sign, digits), saturated at the int range.
math::Point2<int> str_to_point(const std::string& text);
// Decimal numbers with optional fraction and exponent, as atof reads them, as 32-bit floats.
math::Vector2<float> str_to_vector2(const std::string& text);

} // namespace tovak::brakken::logic
