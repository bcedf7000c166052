#include "engine/toolbox/Buffer.h"

#include <gtest/gtest.h>

namespace {

using Engine::Buffer;

TEST(BufferTest, MixedWidthsRoundTrip)
{
    Buffer buffer;
    buffer.WriteBits(0b101, 3);
    buffer.WriteByte(0xC3);
    buffer.WriteBits(0b10011, 5);
    EXPECT_EQ(buffer.ByteCount(), 2);
    EXPECT_EQ(buffer.BitCount(), 16);
    // Bits fill each byte from its least significant bit.
    ASSERT_NE(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Data()[0], 0x1D); // 101 then the low five bits of 0xC3 (00011)
    EXPECT_EQ(buffer.Data()[1], 0x9E); // the high three bits of 0xC3 (110) then 10011

    EXPECT_EQ(buffer.ReadBits(3), 0b101u);
    EXPECT_EQ(buffer.ReadByte(), 0xC3);
    EXPECT_EQ(buffer.ReadBits(5), 0b10011u);
    EXPECT_TRUE(buffer.IsReadAtEnd());
}

TEST(BufferTest, ValuesRoundTripAtAnUnalignedPosition)
{
    Buffer buffer;
    buffer.WriteBool(true); // a whole byte
    buffer.WriteBits(1, 1); // from here on nothing is byte-aligned
    buffer.WriteInt32(-123456789);
    buffer.WriteString("abc");
    const uint8_t bytes[] = {0, 0xFF, 0x80};
    buffer.WriteBytes(bytes, 3);
    buffer.WriteBool(false);

    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadBits(1), 1u);
    EXPECT_EQ(buffer.ReadInt32(), -123456789);
    EXPECT_EQ(buffer.ReadString(), "abc");
    uint8_t read[3] = {};
    buffer.ReadBytes(read, 3);
    EXPECT_EQ(read[1], 0xFF);
    EXPECT_EQ(read[2], 0x80);
    EXPECT_FALSE(buffer.ReadBool());
}

TEST(BufferTest, SignExtension)
{
    Buffer buffer;
    for (int bit : {1, 0, 1, 1})
        buffer.WriteBits(static_cast<uint32_t>(bit), 1);
    EXPECT_EQ(buffer.ReadBits(4, true), 0xFFFFFFFDu);
    buffer.Rewind();
    EXPECT_EQ(buffer.ReadBits(4, false), 13u);
}

TEST(BufferTest, ReadingPastTheEnd)
{
    Buffer buffer;
    const uint8_t bytes[] = {0xAB, 0xCD};
    buffer.SetData(bytes, 2);
    EXPECT_EQ(buffer.BitCount(), 16);
    buffer.ReadBits(9);
    EXPECT_EQ(buffer.ReadByte(), 0); // no whole byte left
    EXPECT_EQ(buffer.ReadBitPos(), 9);
    EXPECT_EQ(buffer.ReadBits(10), 0xCDu >> 1); // stops after the stored bytes
    EXPECT_EQ(buffer.ReadBitPos(), 16);
}

TEST(BufferTest, Strings)
{
    Buffer buffer;
    buffer.WriteString("xyz");
    EXPECT_EQ(buffer.ByteCount(), 5);
    EXPECT_EQ(buffer.Data()[0], 3);
    EXPECT_EQ(buffer.Data()[1], 0);

    // A length whose high byte has its top bit set reads as empty and consumes only the length.
    const uint8_t bad[] = {0x01, 0x80, 'q'};
    buffer.Clear();
    buffer.SetData(bad, 3);
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_EQ(buffer.ReadBitPos(), 16);

    buffer.Clear();
    buffer.WriteString("");
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_TRUE(buffer.IsReadAtEnd());
}

TEST(BufferTest, ClearAndSetData)
{
    Buffer buffer;
    EXPECT_EQ(buffer.Data(), nullptr);
    buffer.WriteInt32(7);
    buffer.ReadByte();
    buffer.Clear();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.ByteCount(), 0);
    EXPECT_EQ(buffer.ReadBitPos(), 0);
    EXPECT_EQ(buffer.WriteBitPos(), 0);

    // SetData leaves the positions where they are.
    buffer.WriteByte(1);
    buffer.ReadBits(3);
    const uint8_t bytes[] = {9, 8, 7};
    buffer.SetData(bytes, 3);
    EXPECT_EQ(buffer.ByteCount(), 3);
    EXPECT_EQ(buffer.ReadBitPos(), 3);
    EXPECT_EQ(buffer.WriteBitPos(), 8);
}

} // namespace
