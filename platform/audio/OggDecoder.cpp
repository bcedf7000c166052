// Ogg Vorbis streams through Tremor's file interface, reading from memory.
#include "platform/audio/MemoryFile.h"

#include <algorithm>
#include <tremor/ivorbisfile.h>

namespace platform::audio {
namespace {

// Follows fread: whole items only, and their count is returned. With 10 bytes left, size 4 and
// count 5, it reads 8 bytes and returns 2.
size_t ReadOggMemory(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0)
        return 0;
    return file->Read(out, std::min(count, file->Left() / size) * size) / size;
}

int SeekOggMemory(void* source, ogg_int64_t offset, int whence)
{
    return static_cast<MemoryFile*>(source)->Seek(offset, whence) < 0 ? -1 : 0;
}

long TellOggMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

class OggDecoder final : public Decoder {
public:
    // Tremor holds the address of mFile once Open has run, so the decoder must not move while
    // open.
    explicit OggDecoder(FileBytes bytes) { mFile.bytes = std::move(bytes); }
    ~OggDecoder() override
    {
        if (mOpen)
            ov_clear(&mVorbis);
    }

    bool Open(std::string* error)
    {
        // No close callback: the bytes belong to mFile, which outlives the ov_clear in the
        // destructor.
        const ov_callbacks callbacks{&ReadOggMemory, &SeekOggMemory, nullptr, &TellOggMemory};
        if (ov_open_callbacks(&mFile, &mVorbis, nullptr, 0, callbacks) < 0) {
            if (error != nullptr)
                *error = "not an Ogg Vorbis stream";
            return false;
        }
        // Set before the layout check, so a stream refused below is still cleared by the
        // destructor.
        mOpen = true;
        const vorbis_info* info = ov_info(&mVorbis, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
            if (error != nullptr)
                *error = "unsupported Ogg Vorbis layout";
            return false;
        }
        mChannels = info->channels;
        mRate = static_cast<uint32_t>(info->rate);
        return true;
    }

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }

    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = static_cast<size_t>(mChannels) * 2;
        size_t done = 0;
        // ov_read may return less than asked, hence the loop. It counts bytes: in stereo, 4096
        // bytes are 1024 frames. The cap of 65536 fits an int and is a whole number of 2- or
        // 4-byte frames.
        while (done < frames) {
            int section = 0;
            const long got = ov_read(&mVorbis, reinterpret_cast<char*>(out) + done * frameBytes,
                static_cast<int>(std::min<size_t>((frames - done) * frameBytes, 1 << 16)), &section);
            if (got <= 0)
                break; // the end, or a damaged page: what was decoded stands
            const vorbis_info* info = ov_info(&mVorbis, section);
            // The caller sized its buffer for mChannels, so the samples just read are left out of
            // the count and reading stops.
            if (info == nullptr || info->channels != mChannels)
                break; // a chained stream of another layout
            done += static_cast<size_t>(got) / frameBytes;
        }
        return done;
    }

    // The position is in frames, not bytes or single samples; ov_pcm_seek returns 0 on success.
    bool Seek(uint64_t frame) override { return ov_pcm_seek(&mVorbis, static_cast<ogg_int64_t>(frame)) == 0; }

private:
    MemoryFile mFile;
    OggVorbis_File mVorbis{};
    bool mOpen = false;
    int mChannels = 0;
    uint32_t mRate = 0;
};

} // namespace

std::unique_ptr<Decoder> OpenOgg(FileBytes bytes, std::string* error)
{
    return OpenFromMemory<OggDecoder>(std::move(bytes), error);
}

} // namespace platform::audio
