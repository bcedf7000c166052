// The decoders' libraries opened by soname: a machine without one gets an error naming it.
#include "platform/audio/Decoder.h"
#include "platform/audio/Mpg123Library.h"
#include "platform/audio/OpenMptLibrary.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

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
}

// The sound server's libraries bring the reference Vorbis library into the game's process at start.
// Its functions bear Tremor's names: Ogg streams still decode through Tremor once it is there.
TEST(DecoderLibraryTest, OggStreamsDecodeWithTheReferenceVorbisLibraryLoaded)
{
    void* reference = ::dlopen("libvorbisfile.so.3", RTLD_NOW | RTLD_GLOBAL);
    if (reference == nullptr)
        GTEST_SKIP() << "no reference Vorbis library here";
    const std::string ogg = soundtest::ReadFixture("tone44100.ogg");
    ASSERT_FALSE(ogg.empty());
    std::string error;
    auto decoder = OpenOgg(std::make_shared<const std::vector<uint8_t>>(ogg.begin(), ogg.end()), &error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->Rate(), 44100u);
    std::vector<int16_t> block(4096 * 2);
    size_t frames = 0;
    for (size_t got; (got = decoder->Read(block.data(), 4096)) > 0;)
        frames += got;
    EXPECT_EQ(frames, 11025u);
    decoder.reset();
    ::dlclose(reference);
}

} // namespace
} // namespace platform::audio
