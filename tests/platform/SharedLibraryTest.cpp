#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace platform {
namespace {

TEST(SharedLibraryTest, OpensBySonameAndFindsFunctions)
{
    std::string error;
    const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open("libc.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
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
    EXPECT_NE(error.find("libc.so.6"), std::string::npos) << error;
    EXPECT_NE(error.find("brakken_no_such_function"), std::string::npos) << error;
}

} // namespace
} // namespace platform
