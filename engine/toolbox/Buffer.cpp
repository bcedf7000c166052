/*
 * Appends values to a growing byte vector and reads them back, with separate read and write
 * positions counted in bits. Writers move mWriteBitPos and raise mBitCount through NoteWritten;
 * readers move mReadBitPos and are bounded by the stored bytes. Integers, blocks and strings go
 * through WriteByte and ReadByte, so they also work from inside a byte. No type marks are stored,
 * so reads must repeat the order and widths of the writes.
 */
#include "engine/toolbox/Buffer.h"

namespace Engine {

void Buffer::Clear()
{
    mData.clear();
    mBitCount = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::SetData(const uint8_t* data, int length)
{
    if (data == nullptr || length <= 0) {
        mData.clear();
        mBitCount = 0;
        return;
    }
    mData.assign(data, data + length);
    mBitCount = length * 8;
}

void Buffer::NoteWritten()
{
    if (mWriteBitPos > mBitCount)
        mBitCount = mWriteBitPos;
}

void Buffer::WriteBits(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        // A zero byte is added at each byte boundary, so set bits only need to be ORed in.
        if (mWriteBitPos % 8 == 0)
            mData.push_back(0);
        if (i < 32 && ((value >> i) & 1u) != 0)
            mData[static_cast<size_t>(mWriteBitPos / 8)] |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        ++mWriteBitPos;
    }
    NoteWritten();
}

void Buffer::WriteByte(uint8_t value)
{
    const int shift = mWriteBitPos % 8;
    // At shift 3 the low five bits fill bits 3 to 7 of the last byte and the upper three start a
    // new one.
    if (shift != 0) {
        mData.back() |= static_cast<uint8_t>(value << shift);
        mData.push_back(static_cast<uint8_t>(value >> (8 - shift)));
    } else {
        mData.push_back(value);
    }
    mWriteBitPos += 8;
    NoteWritten();
}

void Buffer::WriteInt32(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
}

void Buffer::WriteBytes(const uint8_t* data, int count)
{
    for (int i = 0; i < count; ++i)
        WriteByte(data[i]);
}

void Buffer::WriteString(const std::string& text)
{
    const size_t length = text.size();
    WriteByte(static_cast<uint8_t>(length & 0xFF));
    WriteByte(static_cast<uint8_t>((length >> 8) & 0xFF));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(length));
}

uint32_t Buffer::ReadBits(int count, bool signExtend)
{
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < count; ++i) {
        if (static_cast<size_t>(mReadBitPos / 8) >= mData.size())
            break;
        lastBit = ((mData[static_cast<size_t>(mReadBitPos / 8)] >> (mReadBitPos % 8)) & 1u) != 0;
        ++mReadBitPos;
        if (lastBit && i < 32)
            result |= 1u << i;
    }
    // The value 13 read in 4 bits has its last bit set and becomes 0xFFFFFFFD, or -3.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return result;
}

uint8_t Buffer::ReadByte()
{
    // Rounding up covers the second byte that an unaligned read needs: at bit 3 of a one-byte
    // buffer, (3 + 7) / 8 is 1, so 0 is returned.
    if (static_cast<size_t>((mReadBitPos + 7) / 8) >= mData.size())
        return 0;
    const size_t p = static_cast<size_t>(mReadBitPos / 8);
    const int shift = mReadBitPos % 8;
    uint8_t value;
    if (shift == 0)
        value = mData[p];
    else
        value = static_cast<uint8_t>((mData[p + 1] << (8 - shift)) | (mData[p] >> shift));
    mReadBitPos += 8;
    return value;
}

int32_t Buffer::ReadInt32()
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    return static_cast<int32_t>(bits);
}

void Buffer::ReadBytes(uint8_t* data, int count)
{
    for (int i = 0; i < count; ++i)
        data[i] = ReadByte();
}

std::string Buffer::ReadString()
{
    const uint8_t low = ReadByte();
    const uint8_t high = ReadByte();
    if ((high & 0x80) != 0)
        return {};
    // Low byte 5 and high byte 1 give 5 + 256 = 261.
    const int length = low | (high << 8);
    std::string text(static_cast<size_t>(length), '\0');
    for (int i = 0; i < length; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>(ReadByte());
    return text;
}

} // namespace Engine
