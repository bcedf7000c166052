#pragma once
// Settings of the skin that the application sets before any skin exists. Only the resource
// suffix (the language identifier) is held here so far: the path manager redirects resource
// paths with it.
#include <string>

namespace tovak {
namespace ui {

class Skin {
public:
    static void set_suffix(const std::string& suffix);
    static const std::string& suffix();
};

} // namespace ui
} // namespace tovak
