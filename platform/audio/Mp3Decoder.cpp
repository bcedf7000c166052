// MP3 streams through libmpg123, reading from memory, always as signed 16-bit samples.
#include "platform/audio/MemoryFile.h"
#include "platform/audio/Mpg123Library.h"

namespace platform::audio {
namespace {

mpg123_ssize_t ReadMp3Memory(void* source, void* out, size_t count)
{
    // At the end of the bytes this returns 0, which the library takes as end of file.
    return static_cast<mpg123_ssize_t>(static_cast<MemoryFile*>(source)->Read(out, count));
}

off_t SeekMp3Memory(void* source, off_t offset, int whence)
{
    return static_cast<off_t>(static_cast<MemoryFile*>(source)->Seek(offset, whence));
}

// Open must succeed before reading or seeking, as it sets the library, the handle and the layout
// the other methods use.
class Mp3Decoder final : public Decoder {
public:
    explicit Mp3Decoder(FileBytes bytes) { mFile.bytes = std::move(bytes); }
    ~Mp3Decoder() override
    {
        // The handle may be set even when Open failed later on, so cleanup lives here and Open's
        // error paths just return.
        if (mHandle != nullptr) {
            mLibrary->close(mHandle);
            mLibrary->destroy(mHandle);
        }
    }

    bool Open(std::string* error)
    {
        mLibrary = Mpg123(error);
        if (mLibrary == nullptr)
            return false;
        int result = MPG123_OK;
        mHandle = mLibrary->create(nullptr, &result);
        if (mHandle == nullptr)
            return Fail(error, "cannot start the MP3 decoder");
        mLibrary->param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears the library's default formats, then allows only 16-bit output at the listed
        // rates, so Read can count two bytes a sample.
        mLibrary->format_none(mHandle);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mLibrary->format(mHandle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The library keeps the address of mFile for its callbacks, so this object must not move
        // while the handle is open.
        if (mLibrary->replace_reader_handle(mHandle, &ReadMp3Memory, &SeekMp3Memory, nullptr) != MPG123_OK
            || mLibrary->open_handle(mHandle, &mFile) != MPG123_OK)
            return Fail(error, "not an MP3 stream");
        long rate = 0;
        int channels = 0, encoding = 0;
        // Asking for the format makes the library parse up to the first audio frame, so bytes that
        // hold no MP3 data are refused here.
        if (mLibrary->getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0
            || (channels != 1 && channels != 2))
            return Fail(error, "not an MP3 stream");
        mLibrary->format_none(mHandle); // the layout stays as found for the whole stream
        mLibrary->format(mHandle, rate, channels, MPG123_ENC_SIGNED_16);
        mRate = static_cast<uint32_t>(rate);
        mChannels = channels;
        return true;
    }

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }

    size_t Read(int16_t* out, size_t frames) override
    {
        // One frame is 2 bytes in mono and 4 in stereo.
        const size_t frameBytes = static_cast<size_t>(mChannels) * 2;
        size_t done = 0;
        while (done < frames) {
            size_t got = 0;
            const int result = mLibrary->read(
                mHandle, reinterpret_cast<unsigned char*>(out) + done * frameBytes, (frames - done) * frameBytes, &got);
            // Counted before the result is checked, because a call that ends with another code may
            // still have delivered samples.
            done += got / frameBytes;
            // A format notice is not an error and may come with no samples, so the loop asks
            // again.
            if (result == MPG123_NEW_FORMAT)
                continue;
            // Stopping on zero bytes keeps the loop from spinning; the caller then gets a short
            // count.
            if (result != MPG123_OK || got == 0)
                break;
        }
        return done;
    }

    // The offset is in frames, not bytes, whatever the channel count; a negative result is an
    // error.
    bool Seek(uint64_t frame) override { return mLibrary->seek(mHandle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    // Returns false every time, so Open can set the message and leave in one statement.
    static bool Fail(std::string* error, const char* text)
    {
        if (error != nullptr)
            *error = text;
        return false;
    }

    MemoryFile mFile;
    const Mpg123Library* mLibrary = nullptr;
    mpg123_handle* mHandle = nullptr;
    int mChannels = 0;
    uint32_t mRate = 0;
};

} // namespace

std::unique_ptr<Decoder> OpenMp3(FileBytes bytes, std::string* error)
{
    return OpenFromMemory<Mp3Decoder>(std::move(bytes), error);
}

} // namespace platform::audio
