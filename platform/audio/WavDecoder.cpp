/*
 * Reads uncompressed RIFF WAVE data and turns it into 16-bit samples. ParseWav walks the chunks
 * and records only the format and where the samples lie; OpenWav pairs that layout with the file
 * bytes in a decoder, which keeps a frame position and converts samples as they are asked for. The
 * decoder does not check the layout again, so it must come from a successful ParseWav over the
 * same bytes. DecodeAll works through the Decoder interface alone, pulling blocks from the current
 * position until one comes back empty.
 */
#include "platform/audio/Decoder.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {
namespace {

uint32_t Read32(const uint8_t* at)
{
    // The top byte is made unsigned first, because as an int a value of 0x80 or more shifted by 24
    // would reach the sign bit.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

bool Fail(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

class WavDecoder final : public Decoder {
public:
    WavDecoder(FileBytes bytes, const WavLayout& layout) : mBytes(std::move(bytes)), mLayout(layout) { }
    int Channels() const override { return mLayout.format.channels; }
    uint32_t Rate() const override { return mLayout.format.sampleRate; }
    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t align = static_cast<size_t>(mLayout.format.BlockAlign());
        const size_t total = mLayout.dataBytes / align;
        // Clamping the position first keeps the unsigned subtraction from wrapping; at the end the
        // count is 0, which DecodeAll takes as the end of the sound.
        const size_t count = std::min(frames, total - std::min(mFrame, total));
        const uint8_t* at = mBytes->data() + mLayout.dataOffset + mFrame * align;
        const size_t samples = count * static_cast<size_t>(mLayout.format.channels);
        for (size_t i = 0; i < samples; ++i) {
            // 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            out[i] = mLayout.format.bitsPerSample == 8 ? static_cast<int16_t>((at[i] - 128) << 8)
                                                       : static_cast<int16_t>(Read16(at + i * 2));
        }
        mFrame += count;
        return count;
    }
    bool Seek(uint64_t frame) override
    {
        if (frame > mLayout.dataBytes / static_cast<size_t>(mLayout.format.BlockAlign()))
            return false;
        mFrame = static_cast<size_t>(frame);
        return true;
    }

private:
    FileBytes mBytes;
    WavLayout mLayout;
    size_t mFrame = 0;
};

} // namespace

bool ParseWav(const uint8_t* bytes, size_t size, WavLayout& layout, std::string* error)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    size_t at = 12;
    // The offset never passes size, since a chunk longer than what is left ends the walk, so this
    // subtraction cannot wrap.
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const uint32_t length = Read32(chunk + 4);
        const size_t body = at + 8;
        const size_t left = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > left)
                return Fail(error, "damaged \"fmt \" chunk");
            const uint16_t tag = Read16(chunk + 8);
            const uint16_t channels = Read16(chunk + 10);
            const uint32_t rate = Read32(chunk + 12);
            const uint16_t bits = Read16(chunk + 22);
            if (tag != 1)
                return Fail(error, "not PCM");
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > 1000000)
                return Fail(error, "unsupported PCM layout");
            layout.format = PcmFormat{channels, bits, rate};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Fail(error, "\"data\" before \"fmt \"");
            layout.dataOffset = body;
            // A length running past the file is cut to what is there, then to whole frames: 403
            // bytes left of 16-bit stereo give 400, or 100 frames.
            layout.dataBytes = std::min<size_t>(length, left);
            layout.dataBytes -= layout.dataBytes % static_cast<size_t>(layout.format.BlockAlign());
            return true;
        }
        if (length > left)
            return Fail(error, "a chunk runs past the end of the file");
        at = body + length;
    }
    return Fail(error, "no \"data\" chunk");
}

std::unique_ptr<Decoder> OpenWav(FileBytes bytes, std::string* error)
{
    WavLayout layout;
    if (bytes == nullptr || !ParseWav(bytes->data(), bytes->size(), layout, error))
        return nullptr;
    // The layout holds offsets rather than pointers, so it stays valid when the bytes change
    // owner.
    return std::make_unique<WavDecoder>(std::move(bytes), layout);
}

bool DecodeAll(Decoder& decoder, DecodedSound& sound, size_t maxBytes)
{
    const int channels = decoder.Channels();
    sound.format = PcmFormat{channels, 16, decoder.Rate()};
    sound.bytes.clear();
    std::vector<int16_t> block(4096 * static_cast<size_t>(channels));
    for (;;) {
        const size_t frames = decoder.Read(block.data(), 4096);
        if (frames == 0)
            break;
        const size_t bytes = frames * static_cast<size_t>(channels) * 2;
        // The limit is tested before the buffer grows; on failure the sound keeps the blocks
        // decoded so far.
        if (sound.bytes.size() + bytes > maxBytes)
            return false;
        const size_t start = sound.bytes.size();
        sound.bytes.resize(start + bytes);
        for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i) {
            const auto value = static_cast<uint16_t>(block[i]);
            // The low byte goes first whatever the host's byte order: -2 is 0xFFFE and is stored
            // as FE FF.
            sound.bytes[start + i * 2] = static_cast<uint8_t>(value & 0xFF);
            sound.bytes[start + i * 2 + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    return !sound.bytes.empty();
}

} // namespace platform::audio
