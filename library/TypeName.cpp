#include "library/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace tovak {

std::string type_name(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The standard library's versioned inline namespace is not part of the name people know.
    for (const char* inner : {"std::__cxx11::", "std::__1::"}) {
        std::string token = inner;
        for (size_t at = name.find(token); at != std::string::npos; at = name.find(token, at)) {
            name.replace(at, token.size(), "std::");
        }
    }
    return "class " + name;
}

} // namespace tovak
