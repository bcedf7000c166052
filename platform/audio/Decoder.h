#pragma once
// Decoders of the music layer: each reads a whole file held in memory and hands out signed
// 16-bit interleaved frames at its own rate. WAV and AU are ours, Ogg Vorbis goes through Tremor,
// MP3 through libmpg123 and tracker modules through libopenmpt (always 44100 Hz stereo).
#include "platform/audio/Voice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

using FileBytes = std::shared_ptr<const std::vector<uint8_t>>;

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int Channels() const = 0; // 1 or 2
    virtual uint32_t Rate() const = 0;
    // Up to `frames` frames into `out` (Channels() samples each); 0 at the end.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // To a frame of the decoded sound (a module: to the start of an order); false when refused.
    virtual bool Seek(uint64_t frame) = 0;
    // Modules only: repeat for ever instead of ending.
    virtual void SetRepeat(bool) { }
    virtual bool SeekOrder(int) { return false; }
    virtual void SetAmplify(int /*percent, 50 = as made*/) { }
};

// The layout of a PCM WAV file: format and where its samples lie. Chunk lengths are checked
// against the file; a "data" chunk that runs past the end is cut to what is there.
struct WavLayout {
    PcmFormat format;
    size_t dataOffset = 0;
    size_t dataBytes = 0;
};
bool ParseWav(const uint8_t* bytes, size_t size, WavLayout& layout, std::string* error = nullptr);

// Null (with `error`) when the bytes are not of that kind or are damaged.
std::unique_ptr<Decoder> OpenWav(FileBytes bytes, std::string* error = nullptr);
std::unique_ptr<Decoder> OpenOgg(FileBytes bytes, std::string* error = nullptr);
std::unique_ptr<Decoder> OpenMp3(FileBytes bytes, std::string* error = nullptr);
std::unique_ptr<Decoder> OpenModule(FileBytes bytes, std::string* error = nullptr);

// The whole sound decoded at once (16 bits, or the WAV's own 8 bits), for samples.
struct DecodedSound {
    PcmFormat format;
    std::vector<uint8_t> bytes;
};
bool DecodeAll(Decoder& decoder, DecodedSound& sound, size_t maxBytes = size_t{1} << 30);

} // namespace platform::audio
