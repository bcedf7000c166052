/*
 * Opens a file, measures it by seeking to its end and rewinds it for reading. Any failure there
 * leaves the reader closed, and a closed reader refuses seeks and reads. The integer reads build
 * values from single bytes, so the machine's byte order does not matter, and they leave the output
 * untouched when bytes are missing.
 */
#include "engine/sound/SoundFileReader.h"

#include "engine/resources/PakInterface.h"

#include <cstdio>

namespace Engine {

SoundFileReader::SoundFileReader(const std::string& fileName)
{
    mFile = PakOpen(fileName.c_str(), "rb");
    if (mFile == nullptr)
        return;
    if (PakSeek(mFile, 0, SEEK_END) != 0 || PakTell(mFile) < 0) {
        Close();
        return;
    }
    mSize = static_cast<uint64_t>(PakTell(mFile));
    PakSeek(mFile, 0, SEEK_SET);
}

SoundFileReader::~SoundFileReader() { Close(); }

// Clearing the handle lets the destructor call this again after an explicit Close.
void SoundFileReader::Close()
{
    if (mFile != nullptr)
        PakClose(mFile);
    mFile = nullptr;
}

long SoundFileReader::Position() { return mFile != nullptr ? PakTell(mFile) : -1; }

// The end itself is a valid target: in a 100-byte file, 100 is accepted and 101 refused.
bool SoundFileReader::SeekTo(long position)
{
    return mFile != nullptr && position >= 0 && static_cast<uint64_t>(position) <= mSize
        && PakSeek(mFile, position, SEEK_SET) == 0;
}

bool SoundFileReader::Read(void* out, size_t bytes)
{
    if (mFile == nullptr)
        return false;
    if (bytes == 0)
        return true;
    return PakRead(out, 1, bytes, mFile) == bytes;
}

bool SoundFileReader::Read16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!Read(bytes, 2))
        return false;
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool SoundFileReader::Read32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Read(bytes, 4))
        return false;
    // The top byte is widened to unsigned first, as shifting it as an int could reach the sign
    // bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool SoundFileReader::Read64(uint64_t& value)
{
    uint32_t low = 0, high = 0;
    if (!Read32(low) || !Read32(high))
        return false;
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool SoundFileReader::ReadBig32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Read(bytes, 4))
        return false;
    value = (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    return true;
}

} // namespace Engine
