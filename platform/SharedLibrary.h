#pragma once
// A system library opened by its fixed soname when first needed, and its functions looked up by
// name: the decoders and the font lookup bring in their libraries only when a start needs them,
// and a machine without one loses that feature alone, with a message naming the library.
#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
public:
    // Null, with `error` naming the library and the loader's reason, when it cannot be opened.
    static std::unique_ptr<SharedLibrary> Open(const char* soname, std::string* error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `function` to the library's function of that name; false, with `error` naming both,
    // when the library has none.
    template <typename Function>
    bool Find(const char* name, Function& function, std::string* error)
    {
        void* address = Address(name, error);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

private:
    SharedLibrary(void* handle, std::string soname) : mHandle(handle), mSoname(std::move(soname)) { }
    void* Address(const char* name, std::string* error);

    void* mHandle;
    std::string mSoname;
};

// One line on the error stream: the feature that library serves is not available.
void ReportMissingLibrary(const std::string& error);

} // namespace platform
