/*
 * Demangles through the C++ runtime's ABI function, whose malloc'd result is copied into a string
 * and freed on both ways out.
 */
#include "platform/crash/Demangle.h"

#include <cstdlib>
#include <cxxabi.h>

namespace platform::crash {

std::string Demangle(const std::string& name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (readable == nullptr || status != 0) {
        std::free(readable);
        return name;
    }
    std::string result(readable);
    std::free(readable);
    return result;
}

} // namespace platform::crash
