#pragma once
// A byte buffer written and read at bit granularity: the carrier of demo recordings. Bit p lives
// in byte p / 8 at bit p % 8 (bit 0 the least significant); values go least significant bit
// first, multi-byte integers little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    // Empties the bytes (capacity kept); bit count and both positions back to 0.
    void Clear();
    // Reading starts again at bit 0.
    void Rewind() { mReadBitPos = 0; }
    // Reading goes on from bit `bitPos` (a position read earlier).
    void SeekRead(int bitPos) { mReadBitPos = bitPos; }
    // The bytes become a copy of `data`; the bit count becomes length × 8; positions unchanged.
    void SetData(const uint8_t* data, int length);

    // First byte, or null when no byte is stored.
    const uint8_t* Data() const { return mData.empty() ? nullptr : mData.data(); }
    int ByteCount() const { return (mBitCount + 7) / 8; }
    int BitCount() const { return mBitCount; }
    int ReadBitPos() const { return mReadBitPos; }
    int WriteBitPos() const { return mWriteBitPos; }
    bool IsReadAtEnd() const { return mReadBitPos >= mBitCount; }

    void WriteBits(uint32_t value, int count);
    void WriteByte(uint8_t value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt32(int32_t value);
    void WriteBytes(const uint8_t* data, int count);
    // A 16-bit length (low byte first) and the bytes; at most 32,767 bytes fit the format.
    void WriteString(const std::string& text);

    // Up to `count` bits (fewer when the stored bytes end); with `signExtend`, a last bit of 1
    // fills bits count..31.
    uint32_t ReadBits(int count, bool signExtend = false);
    // 8 bits, or 0 (position unchanged) when a whole byte is not left.
    uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    int32_t ReadInt32();
    void ReadBytes(uint8_t* data, int count);
    // Empty for a length of 0 or with the top bit of the high length byte set.
    std::string ReadString();

private:
    void NoteWritten();

    std::vector<uint8_t> mData;
    int mBitCount = 0;
    int mReadBitPos = 0;
    int mWriteBitPos = 0;
};

} // namespace Engine
