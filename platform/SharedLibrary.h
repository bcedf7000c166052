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

// The library of that soname opened into a new table that `find(library, table)` fills with its
// functions; null, with `error`, when the library or one of them is missing.
template <typename Functions, typename FindAll>
std::unique_ptr<Functions> LoadFunctions(const char* soname, std::string* error, FindAll find)
{
    auto functions = std::make_unique<Functions>();
    functions->library = SharedLibrary::Open(soname, error);
    if (functions->library == nullptr || !find(*functions->library, *functions))
        return nullptr;
    return functions;
}

// One line on the error stream: the feature that library serves is not available.
void ReportMissingLibrary(const std::string& error);

// The table of functions `load` fills from the library of that soname, loaded on the first call
// and kept to the end of the process (a voice may still be playing while statics go away); null,
// with `error`, when it is missing, which is reported once with what is `lost` then.
template <typename Functions>
const Functions* KeptLibrary(std::unique_ptr<Functions> (*load)(const char* soname, std::string* error),
    const char* soname, const char* lost, std::string* error)
{
    static std::string failure;
    static const Functions* const loaded = [&] {
        Functions* functions = load(soname, &failure).release();
        if (functions == nullptr)
            ReportMissingLibrary(failure + "; " + lost);
        return functions;
    }();
    if (loaded == nullptr && error != nullptr)
        *error = failure;
    return loaded;
}

} // namespace platform
