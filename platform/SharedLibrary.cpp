#include "platform/SharedLibrary.h"

#include <cstdio>
#include <dlfcn.h>

namespace platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const char* soname, std::string* error)
{
    // Bound at once: a library that lacks a function its own code needs fails here, not later
    // in the middle of a decode.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* reason = ::dlerror();
            *error = std::string("cannot load ") + soname + ": " + (reason != nullptr ? reason : "not found");
        }
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, soname));
}

SharedLibrary::~SharedLibrary() { ::dlclose(mHandle); }

void* SharedLibrary::Address(const char* name, std::string* error)
{
    ::dlerror();
    void* address = ::dlsym(mHandle, name);
    if (address == nullptr && error != nullptr)
        *error = mSoname + " has no " + name;
    return address;
}

void ReportMissingLibrary(const std::string& error) { std::fprintf(stderr, "brakken: %s\n", error.c_str()); }

} // namespace platform
