#pragma once
// The system's loader of optional add-on libraries. This port ships no add-ons and loads no code
// by name from the library search path, so every name answers "not found".
#include <memory>
#include <string>

namespace platform {

class LoadedLibrary {
public:
    virtual ~LoadedLibrary() = default;
    // The entry point of that name, null when missing.
    virtual void* symbol(const std::string& name) = 0;
};

// Null: the library is not found.
std::unique_ptr<LoadedLibrary> load_library(const std::string& name);

} // namespace platform
