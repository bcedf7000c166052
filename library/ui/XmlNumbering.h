#pragma once
// Data files list repeated elements under one name ending with "." ("item."); readers tell them
// apart by a running number per path, appended in five or more digits ("item.00001",
// "item.00002"). A file is written back with the bare names.
#include <map>
#include <string>

namespace tovak {
namespace ui {

class XmlNumbering {
public:
    // The path itself, or, when it ends with ".", the path with its next number appended.
    std::string number(const std::string& path);

private:
    std::map<std::string, int> m_counts;
};

// The name as written in a file: a trailing "." with five or more digits loses its digits
// ("item.00002" gives "item."); any other name is kept ("a.b" stays "a.b").
std::string unnumbered_name(const std::string& name);

} // namespace ui
} // namespace tovak
