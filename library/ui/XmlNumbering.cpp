/*
 * Adds running numbers to paths ending in "." and strips them from names again.
 */
#include "library/ui/XmlNumbering.h"

#include <cstdio>

namespace tovak {
namespace ui {

std::string XmlNumbering::number(const std::string& path)
{
    if (path.empty() || path.back() != '.')
        return path;
    char digits[16];
    // A new path's count starts at 0, so its first number is 00001; the width is a minimum, and
    // the 100000th gets six digits.
    std::snprintf(digits, sizeof digits, "%05d", ++m_counts[path]);
    return path + digits;
}

std::string unnumbered_name(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot - 1 < 5)
        return name;
    if (name.find_first_not_of("0123456789", dot + 1) != std::string::npos)
        return name;
    return name.substr(0, dot + 1);
}

} // namespace ui
} // namespace tovak
