/*
 * Opens shared libraries by name at run time, looks functions up in them, and checks that each
 * failure is reported with the name of what was missing. The C library serves as the known good
 * case for SharedLibrary itself. The loaders for OpenJPEG, FreeType and Fontconfig then go through
 * one common loop, so the installed libraries must be present for the last test to pass.
 */
#include "platform/SharedLibrary.h"

#include "platform/FontconfigLibrary.h"
#include "platform/FreeTypeLibrary.h"
#include "platform/OpenJpegLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace platform {
namespace {

TEST(SharedLibraryTest, OpensBySonameAndFindsFunctions)
{
    std::string error;
    const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open("libc.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
    // The caller's pointer type decides how the function is called. A C symbol carries no
    // signature to check it against, so the type must match strlen exactly.
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(library->Find("strlen", length, &error)) << error;
    EXPECT_EQ(length("four"), 4u);
}

TEST(SharedLibraryTest, MissingLibrariesAndFunctionsAreErrorsNamingThem)
{
    std::string error;
    EXPECT_EQ(SharedLibrary::Open("libbrakken-no-such-library.so.0", &error), nullptr);
    EXPECT_NE(error.find("libbrakken-no-such-library.so.0"), std::string::npos) << error;

    const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open("libc.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
    void (*missing)() = nullptr;
    EXPECT_FALSE(library->Find("brakken_no_such_function", missing, &error));
    EXPECT_EQ(missing, nullptr);
    // The text left by the first failure does not contain "libc.so.6", so this passes only if Find
    // has written a message of its own.
    EXPECT_NE(error.find("libc.so.6"), std::string::npos) << error;
    EXPECT_NE(error.find("brakken_no_such_function"), std::string::npos) << error;
}

TEST(SharedLibraryTest, EachLibraryTableNamesAMissingLibraryAndLoadsTheSystemOne)
{
    // Each loader returns a table of its own type. The lambdas reduce that to "loaded or not", and
    // as they capture nothing they convert to plain function pointers.
    struct Case {
        const char* what;
        bool (*load)(const char* soname, std::string* error);
        bool (*system)(std::string* error);
    };
    const Case cases[] = {
        {"openjpeg", [](const char* soname, std::string* error) { return LoadOpenJpeg(soname, error) != nullptr; },
            [](std::string* error) { return OpenJpeg(error) != nullptr; }},
        {"freetype", [](const char* soname, std::string* error) { return LoadFreeType(soname, error) != nullptr; },
            [](std::string* error) { return FreeType(error) != nullptr; }},
        {"fontconfig", [](const char* soname, std::string* error) { return LoadFontconfig(soname, error) != nullptr; },
            [](std::string* error) { return Fontconfig(error) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(c.load("libbrakken-no-such-library.so.0", &error));
        EXPECT_NE(error.find("libbrakken-no-such-library.so.0"), std::string::npos) << error;
        // Drops the text of the expected failure, so that a message printed below can only come
        // from loading the system library. That load must work even after the failed one.
        error.clear();
        EXPECT_TRUE(c.system(&error)) << error;
    }
}

} // namespace
} // namespace platform
