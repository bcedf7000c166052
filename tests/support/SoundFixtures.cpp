/*
 * Builds sound files in memory, byte by byte, so that a test knows exactly what a decoder is
 * given, and reads the ready-made ones from the fixture folder. WAV and raw samples are
 * little-endian and go through the engine's append helpers, while AU is big-endian and uses the
 * two local ones.
 */
#include "tests/support/SoundFixtures.h"

#include "engine/sound/SoundFormats.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace soundtest {
namespace {

void PutBig16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void PutBig32(std::string& out, uint32_t value)
{
    PutBig16(out, value >> 16);
    PutBig16(out, value & 0xFFFF);
}

} // namespace

std::string FixturePath(const std::string& name) { return BRAKKEN_SOUND_FIXTURES "/" + name; }

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Samples16(std::initializer_list<int16_t> samples)
{
    std::string out;
    for (int16_t sample : samples)
        Engine::AppendLittle16(out, static_cast<uint16_t>(sample));
    return out;
}

std::string TonePcm(int frames, int channels, int rate)
{
    std::string out;
    for (int i = 0; i < frames; ++i) {
        // The tone is 440 Hz at a peak of 10000, well inside the 16-bit range.
        const auto sample = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c)
            Engine::AppendLittle16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

std::string MakeWav(int channels, int rate, int bits, const std::string& data, int formatTag)
{
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    Engine::AppendLittle32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Engine::AppendLittle32(out, 16);
    Engine::AppendLittle16(out, static_cast<uint32_t>(formatTag));
    Engine::AppendLittle16(out, static_cast<uint32_t>(channels));
    Engine::AppendLittle32(out, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400.
    Engine::AppendLittle32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    Engine::AppendLittle16(out, static_cast<uint32_t>(channels * bits / 8));
    Engine::AppendLittle16(out, static_cast<uint32_t>(bits));
    out += "data";
    Engine::AppendLittle32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

std::string MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data, int64_t lengthField)
{
    std::string out = ".snd";
    // The data starts after six 4-byte fields, this one and the magic included.
    PutBig32(out, 24);
    PutBig32(out, lengthField < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(lengthField));
    PutBig32(out, encoding);
    PutBig32(out, rate);
    PutBig32(out, channels);
    return out + data;
}

std::string MakeMod(int orders)
{
    std::string out(20, '\0');
    out.replace(0, 4, "test");
    // The format has 31 sample headers of 30 bytes each; all but the first stay zero, which means
    // an empty sample.
    for (int sample = 0; sample < 31; ++sample) {
        std::string header(30, '\0');
        if (sample == 0) {
            header[22] = 0;
            header[23] = 32; // 32 words
            header[25] = 64; // volume
            header[27] = 0; // loop start
            header[29] = 32; // loop length in words
        }
        out += header;
    }
    out.push_back(static_cast<char>(orders));
    out.push_back(127);
    // The order table always takes 128 bytes, so orders must not exceed that. Order n plays
    // pattern n.
    std::string table(128, '\0');
    for (int order = 0; order < orders; ++order)
        table[static_cast<size_t>(order)] = static_cast<char>(order);
    out += table;
    out += "M.K.";
    for (int pattern = 0; pattern < orders; ++pattern) {
        // 64 rows of 4 channels with 4 bytes per note, 1024 bytes a pattern.
        std::string rows(64 * 4 * 4, '\0');
        // Row 0, channel 0: sample 1 at period 428 (a C).
        rows[0] = static_cast<char>(0x01);
        // The period's low byte: 0x1AC is 428.
        rows[1] = static_cast<char>(0xAC);
        rows[2] = static_cast<char>(0x10);
        out += rows;
    }
    // One cycle of the wave in 64 bytes, matching the 32 words announced in the header.
    for (int i = 0; i < 64; ++i)
        out.push_back(static_cast<char>(i < 32 ? 60 : -60));
    return out;
}

} // namespace soundtest
