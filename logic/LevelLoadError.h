#pragma once
// The failure of a level load: a level file, its placement file or its play parameters that
// cannot be used. The text always names the file.
#include <stdexcept>
#include <string>

namespace tovak::brakken::logic {

class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Traces and throws a LevelLoadError: the text, followed by " (" path ")" unless it names the path.
[[noreturn]] void throw_level_error(const char* function, const std::string& text, const std::string& path);

} // namespace tovak::brakken::logic
