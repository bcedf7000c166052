#pragma once
// A sound file opened through the file layer (the pak archive, then the disk), with checked
// little- and big-endian reads and its size known, so that lengths read from it can be checked
// before anything is sought or allocated.
#include <cstddef>
#include <cstdint>
#include <string>

struct PakFileHandle;

namespace Engine {

class SoundFileReader {
public:
    explicit SoundFileReader(const std::string& fileName);
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    uint64_t Size() const { return mSize; }
    long Position();
    bool SeekTo(long position);
    // False unless all `bytes` bytes were read.
    bool Read(void* out, size_t bytes);
    bool Read16(uint16_t& value);
    bool Read32(uint32_t& value);
    bool Read64(uint64_t& value);
    bool ReadBig32(uint32_t& value);
    void Close();

private:
    PakFileHandle* mFile = nullptr;
    uint64_t mSize = 0;
};

} // namespace Engine
