// Loading a sound file into a slot: the decoded copy in the sound cache first, then WAV, MP3
// (with the FMOD-shaped library), Ogg Vorbis and Sun AU. Compressed sounds are written to the
// cache as WAV files that remember their source and its time stamp.
#include "engine/resources/PakInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/FModBinding.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundFormats.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/DirectoryTree.h"
#include "engine/toolbox/PathHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cstring>
#include <string>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace Engine {

using namespace platform::ds;

namespace {

// Derives the two dependent fields: blockAlign is the size of one frame over all channels, and
// avgBytesPerSec is that times the rate. Stereo 16-bit at 44100 gives 4 and 176400. The loaders
// pass only one or two channels of 8 or 16 bits, so the narrowing casts lose nothing.
WaveFormat PcmFormat(int channels, uint32_t rate, int bits)
{
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = rate;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    return format;
}

// The slot's whole buffer, locked for the scope.
class BufferLock {
public:
    explicit BufferLock(DirectSoundBuffer* buffer) : mBuffer(buffer)
    {
        // A null buffer or a refused lock leaves Data() null. Loaders test that before copying,
        // and Unlock() then answers false, so their one check at the end covers a failed lock as
        // well as a failed unlock.
        if (mBuffer != nullptr && mBuffer->Lock(0, mBuffer->Bytes(), &mData, &mBytes, nullptr, nullptr, 0) != DS_OK)
            mData = nullptr;
    }
    ~BufferLock() { Unlock(); }
    uint8_t* Data() const { return static_cast<uint8_t*>(mData); }
    uint32_t Bytes() const { return mBytes; }
    bool Unlock()
    {
        if (mData == nullptr)
            return false;
        // mData is cleared before the call so that the destructor's Unlock() does nothing after an
        // explicit one. Loaders depend on this: they unlock first and may then drop the slot's
        // buffer while this object is still in scope, when mBuffer no longer points at a live
        // buffer.
        void* data = mData;
        mData = nullptr;
        return mBuffer->Unlock(data, mBytes, nullptr, 0) == DS_OK;
    }

private:
    DirectSoundBuffer* mBuffer;
    void* mData = nullptr;
    uint32_t mBytes = 0;
};

size_t OggRead(void* out, size_t size, size_t count, void* file)
{
    return PakRead(out, size, count, static_cast<PakFileHandle*>(file));
}

int OggSeek(void* file, ogg_int64_t offset, int origin)
{
    // A nonzero answer tells the decoder that the source cannot seek.
    if (file == nullptr)
        return -1;
    return PakSeek(static_cast<PakFileHandle*>(file), static_cast<long>(static_cast<int32_t>(offset)), origin);
}

long OggTell(void* file) { return PakTell(static_cast<PakFileHandle*>(file)); }

} // namespace

// The value is only compared for equality with the stamp in a cached copy. A source that is not a
// plain disk file gives 0 both when WriteWAV stamps the copy and when LoadWAVFile checks it, so
// that copy stays valid until such a file appears on disk or the copy is replaced.
uint64_t DSoundManager::GetFileWriteTime(const std::string& fileName)
{
    const std::string path = platform::MapPath(fileName);
    platform::FileStatus status;
    if (!platform::GetFileStatus(path, status) || status.isDirectory)
        return 0;
    const int fd = platform::OpenFileDescriptor(path, platform::kFileRead);
    if (fd < 0)
        return 0;
    platform::CloseFileDescriptor(fd);
    return SecondsToFileTime(status.modifiedSeconds);
}

// Tries each format in turn and stops at the first that fills the slot. The name comes without an
// extension, since each attempt adds its own. With no sound device this reports success and leaves
// the slot empty, so a silent game does not see its sounds as missing.
bool DSoundManager::LoadSound(int soundId, const std::string& fileName)
{
    if (!ValidId(soundId))
        return false;
    // Must come before the name is stored, because it clears the slot's name along with its buffer
    // and size.
    ReleaseSound(soundId);
    if (mDirectSound == nullptr)
        return true;
    mSourceFileNames[static_cast<size_t>(soundId)] = fileName;

    std::string cacheName;
    // Only relative names are cached, as an absolute path cannot be appended to the cache folder.
    // "sounds\tap" becomes "cached\sounds\tap.wav" under the application data folder. The size
    // test also keeps the reads of the first two characters inside the string. For other names
    // cacheName stays empty, which WriteWAV refuses.
    const bool relative = fileName.size() > 2 && fileName[0] != '\\' && fileName[0] != '/' && fileName[1] != ':';
    if (relative) {
        cacheName = GetAppDataFolder() + "cached\\" + fileName + ".wav";
        if (LoadWAVFile(soundId, cacheName))
            return true;
        // Reached only when there was no usable copy; the folders must exist before WriteWAV
        // creates the file below.
        CreateDirectories(GetDirectoryPart(cacheName));
    }
    // A plain WAV is used as it is and gets no cached copy, since there is nothing to decode.
    if (LoadWAVFile(soundId, fileName + ".wav"))
        return true;
    if (mUseFMod && LoadFModSample(soundId, fileName + ".mp3")) {
        // The result of writing the copy is ignored here and below: the sound is already in its
        // slot, and a failed write only means decoding it again next time.
        WriteWAV(soundId, cacheName, fileName + ".mp3");
        return true;
    }
    if (LoadOGGFile(soundId, fileName + ".ogg")) {
        WriteWAV(soundId, cacheName, fileName + ".ogg");
        return true;
    }
    if (LoadAUFile(soundId, fileName + ".au")) {
        WriteWAV(soundId, cacheName, fileName + ".au");
        return true;
    }
    return false;
}

// Walks the chunks in file order and finishes at "data", so the format, source stamp and key count
// only if they come before it. It reads both ordinary WAV files and the copies made by WriteWAV;
// the extra "dep " and "xor " chunks are simply absent from the former.
bool DSoundManager::LoadWAVFile(int soundId, const std::string& fileName)
{
    SoundFileReader file(fileName);
    if (!file.IsOpen())
        return false;
    char riff[4], wave[4];
    uint32_t riffLength = 0;
    if (!file.Read(riff, 4) || !file.Read32(riffLength) || !file.Read(wave, 4) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(wave, "WAVE", 4) != 0)
        return false;

    // These values apply when "data" arrives without a "fmt " chunk before it. A key of 0 leaves
    // the bytes unchanged by the XOR below, so ordinary files need no separate path.
    int channels = 1, bits = 16;
    uint32_t rate = 22050;
    uint8_t key = 0;
    for (;;) {
        char id[4];
        uint32_t length = 0;
        if (!file.Read(id, 4) || !file.Read32(length))
            return false; // the end without a "data" chunk
        const long start = file.Position();
        // Every chunk must lie inside the file; a length that points past its end is damage.
        if (length > file.Size() - static_cast<uint64_t>(start))
            return false;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            uint16_t tag = 0, channelCount = 0, blockAlign = 0, bitCount = 0;
            uint32_t samplesPerSec = 0, bytesPerSec = 0;
            if (!file.Read16(tag) || !file.Read16(channelCount) || !file.Read32(samplesPerSec)
                || !file.Read32(bytesPerSec) || !file.Read16(blockAlign) || !file.Read16(bitCount) || tag != 1)
                return false;
            // The sound device plays one or two channels of 8 or 16 bits; anything else is
            // refused here, before its sizes are worked out.
            if ((channelCount != 1 && channelCount != 2) || (bitCount != 8 && bitCount != 16)) {
                platform::DebugOutput("DSoundManager: " + fileName + ": unsupported format of "
                    + std::to_string(channelCount) + " channels of " + std::to_string(bitCount) + " bits\n");
                return false;
            }
            channels = channelCount;
            rate = samplesPerSec;
            bits = bitCount;
        } else if (std::memcmp(id, "dep ", 4) == 0) {
            // The source's name and write time, as stored by WriteWAV. A mismatch makes the whole
            // load fail before any buffer is created, and LoadSound goes on to the original files
            // and rewrites the copy.
            uint16_t nameLength = 0;
            if (!file.Read16(nameLength))
                return false;
            std::string name(std::min<uint16_t>(nameLength, 255), '\0');
            uint64_t stamp = 0;
            if (!file.Read(name.data(), name.size()) || !file.Read64(stamp))
                return false;
            if (GetFileWriteTime(name) != stamp)
                return false; // the source has changed since the copy was made
        } else if (std::memcmp(id, "xor ", 4) == 0) {
            if (!file.Read(&key, 1))
                return false;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!CreateSlotBuffer(soundId, PcmFormat(channels, rate, bits), length))
                return false;
            // The buffer was created with exactly this chunk's length, so the read and the XOR
            // loop stay within the locked memory.
            BufferLock lock(mSourceSounds[static_cast<size_t>(soundId)].get());
            const bool read = lock.Data() != nullptr && file.Read(lock.Data(), length);
            file.Close();
            if (read)
                for (uint32_t i = 0; i < length; ++i)
                    lock.Data()[i] ^= key;
            // Unlock() stands first so that it runs even when the read failed; the buffer must be
            // unlocked before it is dropped.
            if (lock.Unlock() && read)
                return true;
            DropSlotBuffer(soundId); // no partly filled sound may play
            return false;
        }
        // Seeks from the chunk's start rather than from the current position, which skips unknown
        // chunks and the unread rest of known ones, such as the last 2 bytes of an 18-byte "fmt ".
        // No padding is added after odd lengths, and WriteWAV writes none, so the two must be
        // changed together.
        if (!file.SeekTo(start + static_cast<long>(length)))
            return false;
    }
}

bool DSoundManager::LoadOGGFile(int soundId, const std::string& fileName)
{
    PakFileHandle* file = PakOpen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    // The size is measured for the plausibility check further down, and the file is then rewound
    // because the decoder starts reading at the current position.
    PakSeek(file, 0, SEEK_END);
    const long fileSize = PakTell(file);
    PakSeek(file, 0, SEEK_SET);

    OggVorbis_File vorbis;
    // The file is closed here, not by the decoder, so it is closed exactly once on every path.
    const ov_callbacks callbacks{&OggRead, &OggSeek, nullptr, &OggTell};
    if (ov_open_callbacks(file, &vorbis, nullptr, 0, callbacks) < 0) {
        PakClose(file);
        return false;
    }
    bool filled = false;
    const vorbis_info* info = ov_info(&vorbis, -1);
    // Counts frames, not bytes, and is negative on an error, which the test for total > 0 also
    // turns away.
    const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    if (info != nullptr && (info->channels == 1 || info->channels == 2) && total > 0) {
        // The decoder delivers 16-bit samples, hence the 2. One second of stereo at 44100 is 44100
        // * 2 * 2 = 176400 bytes, which the next check accepts only from a file of at least 177
        // bytes.
        const uint64_t bytes = static_cast<uint64_t>(total) * static_cast<uint64_t>(info->channels) * 2;
        // A damaged header can claim any length: no Vorbis stream expands its file a thousandfold.
        if (bytes <= static_cast<uint64_t>(std::max<long>(fileSize, 0)) * 1000 && bytes <= DSBSIZE_MAX
            && CreateSlotBuffer(soundId, PcmFormat(info->channels, static_cast<uint32_t>(info->rate), 16),
                static_cast<uint32_t>(bytes))) {
            BufferLock lock(mSourceSounds[static_cast<size_t>(soundId)].get());
            uint32_t done = 0;
            // One call may return less than was asked for, so decoding goes on from `done` until
            // the buffer is full. A result of 0 is the end and a negative one an error; either
            // leaves `done` short, and the sound is then rejected.
            while (lock.Data() != nullptr && done < bytes) {
                int section = 0;
                const long got = ov_read(&vorbis, reinterpret_cast<char*>(lock.Data()) + done,
                    static_cast<int>(std::min<uint64_t>(bytes - done, 1 << 16)), &section);
                if (got <= 0)
                    break;
                done += static_cast<uint32_t>(got);
            }
            filled = lock.Unlock() && done == bytes;
        }
    }
    // The decoder's state is cleared while the file is still open, and the file is closed after
    // it. By now the lock's scope has ended, so the buffer may be dropped.
    ov_clear(&vorbis);
    PakClose(file);
    if (!filled)
        DropSlotBuffer(soundId);
    return filled;
}

// Reads the big-endian header, takes all sound data into memory and only then creates the buffer,
// so a short file never touches the slot.
bool DSoundManager::LoadAUFile(int soundId, const std::string& fileName)
{
    SoundFileReader file(fileName);
    if (!file.IsOpen())
        return false;
    char magic[4];
    uint32_t offset = 0, length = 0, encoding = 0, rate = 0, channels = 0;
    if (!file.Read(magic, 4) || std::memcmp(magic, ".snd", 4) != 0 || !file.ReadBig32(offset) || !file.ReadBig32(length)
        || !file.ReadBig32(encoding) || !file.ReadBig32(rate) || !file.ReadBig32(channels))
        return false;
    // The header read so far is 24 bytes long: the magic and five 32-bit fields. Sound data cannot
    // begin inside it.
    if (offset < 24 || offset > file.Size())
        return false;
    const uint64_t available = file.Size() - offset;
    if (length == 0xFFFFFFFF)
        length = static_cast<uint32_t>(available); // the length was left unknown: to the end
    if (length > available || (encoding != 1 && encoding != 2) || channels < 1 || channels > 2)
        return false;
    // Encoding 1 is mu-law, whose single bytes expand to 16-bit samples; encoding 2 is 8-bit
    // linear. So 8000 mu-law bytes need a buffer of 16000, and 8000 linear bytes one of 8000.
    const int bits = encoding == 1 ? 16 : 8;
    const uint64_t bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(bits) / 8;
    if (!file.SeekTo(static_cast<long>(offset)))
        return false;
    std::vector<uint8_t> data(length);
    const bool read = file.Read(data.data(), length);
    file.Close();
    if (!read)
        return false;
    if (!CreateSlotBuffer(soundId, PcmFormat(static_cast<int>(channels), rate, bits), static_cast<uint32_t>(bytes)))
        return false;
    BufferLock lock(mSourceSounds[static_cast<size_t>(soundId)].get());
    if (lock.Data() != nullptr) {
        for (uint32_t i = 0; i < length; ++i) {
            if (encoding == 1) {
                const auto sample = static_cast<uint16_t>(DecodeMuLaw(data[i]));
                // WAV-style 16-bit samples are stored low byte first, whatever the byte order of
                // the machine.
                lock.Data()[i * 2] = static_cast<uint8_t>(sample & 0xFF);
                lock.Data()[i * 2 + 1] = static_cast<uint8_t>(sample >> 8);
            } else {
                // AU holds signed 8-bit samples, the buffer unsigned ones with silence at 128.
                // Adding 128 and keeping the low byte maps -128 to 0, 0 to 128 and 127 to 255.
                lock.Data()[i] = static_cast<uint8_t>(data[i] + 128);
            }
        }
    }
    if (lock.Unlock())
        return true;
    DropSlotBuffer(soundId);
    return false;
}

// Lets the library decode the file into a sample of its own, copies that into the slot's buffer
// and frees it. Every path after a successful load must free the sample exactly once.
bool DSoundManager::LoadFModSample(int soundId, const std::string& fileName)
{
    if (mFMod == nullptr)
        return false;
    platform::fmod::FSOUND_SAMPLE* sample = mFMod->FSOUND_Sample_Load(-1, fileName.c_str(), 0, 0);
    if (sample == nullptr)
        return false;
    const unsigned mode = mFMod->FSOUND_Sample_GetMode(sample);
    const int channels = (mode & platform::fmod::FSOUND_MONO) != 0 ? 1 : 2;
    const int bits = (mode & platform::fmod::FSOUND_8BITS) != 0 ? 8 : 16;
    int frequency = 0;
    mFMod->FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    // The library gives the length in frames; 1000 frames of 16-bit stereo make 4000 bytes.
    const uint64_t bytes = static_cast<uint64_t>(mFMod->FSOUND_Sample_GetLength(sample)) * (channels * bits / 8);
    if (bytes > DSBSIZE_MAX
        || !CreateSlotBuffer(
            soundId, PcmFormat(channels, static_cast<uint32_t>(frequency), bits), static_cast<uint32_t>(bytes))) {
        mFMod->FSOUND_Sample_Free(sample);
        return false;
    }
    bool copied = false;
    BufferLock lock(mSourceSounds[static_cast<size_t>(soundId)].get());
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (lock.Data() != nullptr
        && mFMod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(bytes), &part1, &part2, &length1, &length2)) {
        std::memcpy(lock.Data(), part1, std::min<size_t>(length1, bytes));
        // Only a lock that returns everything in its first part counts as copied. The second part
        // is not read, so a split range makes the load fail.
        copied = length1 == bytes;
        mFMod->FSOUND_Sample_Unlock(sample, part1, part2, length1, length2);
    }
    mFMod->FSOUND_Sample_Free(sample);
    if (lock.Unlock() && copied)
        return true;
    DropSlotBuffer(soundId);
    return false;
}

// Writes the slot's decoded data as a WAV that LoadWAVFile can check and unscramble. "dep " and
// "xor " must precede "data", where that reader stops. The buffer stays locked until the file has
// been written, as its samples are read directly.
bool DSoundManager::WriteWAV(int soundId, const std::string& cacheName, const std::string& sourceName)
{
    if (cacheName.empty() || !ValidId(soundId) || mSourceSounds[static_cast<size_t>(soundId)] == nullptr)
        return false;
    DirectSoundBuffer* buffer = mSourceSounds[static_cast<size_t>(soundId)].get();
    WaveFormat format;
    buffer->GetFormat(format);
    BufferLock lock(buffer);
    if (lock.Data() == nullptr)
        return false;
    const uint32_t nameLength = static_cast<uint32_t>(std::min<size_t>(sourceName.size(), 0xFFFF));
    const uint32_t dataLength = lock.Bytes();
    std::string out;
    // 71 is everything but the name and the samples: 12 for the RIFF header, 24 for "fmt ", 18 for
    // "dep ", 9 for "xor " and 8 for the "data" header. The RIFF length leaves out its own first 8
    // bytes, hence 63. A 10-byte name with 1000 bytes of sound makes a file of 1081 bytes and a
    // RIFF length of 1073. A change to any chunk must change both numbers.
    out.reserve(71 + nameLength + dataLength);
    out += "RIFF";
    AppendLittle32(out, 63 + nameLength + dataLength);
    out += "WAVEfmt ";
    AppendLittle32(out, 16);
    AppendLittle16(out, 1);
    AppendLittle16(out, format.channels);
    AppendLittle32(out, format.samplesPerSec);
    AppendLittle32(out, format.avgBytesPerSec);
    AppendLittle16(out, format.blockAlign);
    AppendLittle16(out, format.bitsPerSample);
    out += "dep ";
    // The 10 extra bytes are the 2-byte name length and the 8-byte stamp, which is written low
    // half first.
    AppendLittle32(out, nameLength + 10);
    AppendLittle16(out, nameLength);
    out.append(sourceName, 0, nameLength);
    const uint64_t stamp = GetFileWriteTime(sourceName);
    AppendLittle32(out, static_cast<uint32_t>(stamp));
    AppendLittle32(out, static_cast<uint32_t>(stamp >> 32));
    out += "xor ";
    AppendLittle32(out, 1);
    out.push_back(static_cast<char>(CacheKey));
    out += "data";
    AppendLittle32(out, dataLength);
    // The sound data is scrambled in the copy only; the buffer stays as it is.
    for (uint32_t i = 0; i < dataLength; ++i)
        out.push_back(static_cast<char>(lock.Data()[i] ^ CacheKey));
    const bool written = platform::WriteFileAtomically(platform::MapPath(cacheName), out);
    return lock.Unlock() && written;
}

} // namespace Engine
