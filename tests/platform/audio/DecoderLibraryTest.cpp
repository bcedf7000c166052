// The decoders' libraries opened by soname: a machine without one gets an error naming it.
#include "platform/audio/Mpg123Library.h"
#include "platform/audio/OpenMptLibrary.h"
#include "platform/audio/TremorLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::audio {
namespace {

TEST(DecoderLibraryTest, AMissingLibraryIsAnErrorNamingIt)
{
    struct Case {
        const char* what;
        bool (*load)(const char* soname, std::string* error);
    };
    const Case cases[] = {
        {"openmpt", [](const char* soname, std::string* error) { return LoadOpenMpt(soname, error) != nullptr; }},
        {"mpg123", [](const char* soname, std::string* error) { return LoadMpg123(soname, error) != nullptr; }},
        {"tremor", [](const char* soname, std::string* error) { return LoadTremor(soname, error) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(c.load("libbrakken-no-such-library.so.0", &error));
        EXPECT_NE(error.find("libbrakken-no-such-library.so.0"), std::string::npos) << error;
    }
}

TEST(DecoderLibraryTest, TheSystemLibrariesHaveEveryFunction)
{
    std::string error;
    EXPECT_NE(OpenMpt(&error), nullptr) << error;
    EXPECT_NE(Mpg123(&error), nullptr) << error;
    EXPECT_NE(Tremor(&error), nullptr) << error;
}

} // namespace
} // namespace platform::audio
