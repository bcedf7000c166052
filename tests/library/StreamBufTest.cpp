/*
 * Exercises the memory and file stream buffers through the standard streambuf interface, and the
 * replaceable Allocator. The buffer tests write, seek, read back through drain and compare both
 * contents and reported positions. MemBuf moves its read and write positions separately, whereas
 * FileBuf continues writing where reading stopped. File tests work in a TestFolder and compare the
 * file itself once the buffer has been closed.
 */
#include "TestFolder.h"
#include "library/Allocator.h"
#include "library/Exception.h"
#include "library/FileBuf.h"
#include "library/MemBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

std::string drain(std::streambuf& buffer)
{
    std::string out;
    // The character is kept as an int, so that a byte of 255 is not mistaken for the end of the
    // data.
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        out += static_cast<char>(c);
    }
    return out;
}

TEST(MemBuf, ReadsBackWhatWasWrittenAndGrowsByDoubling)
{
    tovak::io::MemBuf buffer;
    EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof());
    buffer.sputn("0123456789", 10);
    EXPECT_EQ(drain(buffer), "0123456789");
    // Reaching the end is not final: the read position stays at 10, and later writes become
    // readable from there.
    buffer.sputn("ab", 2);
    EXPECT_EQ(drain(buffer), "ab");
    EXPECT_EQ(buffer.pubseekpos(0, std::ios_base::in), 0);
    EXPECT_EQ(drain(buffer), "0123456789ab");

    tovak::io::MemBuf grown;
    EXPECT_EQ(grown.capacity(), 0u);
    for (int i = 0; i < 5000; ++i)
        grown.sputc(static_cast<char>(i));
    // Byte 4097 no longer fits in 4096, so the capacity doubles to 8192 while the size stays at
    // 5000.
    EXPECT_EQ(grown.capacity(), 8192u);
    EXPECT_EQ(grown.size(), 5000u);
    std::string back = drain(grown);
    ASSERT_EQ(back.size(), 5000u);
    // 4999 % 256 is 135, which is negative in a signed char, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(back[4999]), 4999 % 256);
}

TEST(MemBuf, PatchesEarlierBytesAndRefusesPositionsOutsideTheBlock)
{
    tovak::io::MemBuf buffer;
    buffer.sputn("head", 4);
    // A seek by 0 from the current position moves nothing and returns that position.
    auto mark = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    EXPECT_EQ(mark, 4);
    buffer.sputn("????", 4);
    buffer.sputn("tail", 4);
    auto end = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    EXPECT_EQ(buffer.pubseekpos(mark, std::ios_base::out), 4);
    buffer.sputn("body", 4);
    // Puts the write position back behind "tail"; left at 8, the next write would overwrite it.
    EXPECT_EQ(buffer.pubseekpos(end, std::ios_base::out), 12);
    EXPECT_EQ(drain(buffer), "headbodytail");

    const auto fail = std::streampos(std::streamoff(-1));
    EXPECT_EQ(buffer.pubseekpos(-1, std::ios_base::in), fail);
    // The write position is 12, so moving back 13 would give -1.
    EXPECT_EQ(buffer.pubseekoff(-13, std::ios_base::cur, std::ios_base::out), fail);
    EXPECT_EQ(buffer.pubseekpos(static_cast<std::streamoff>(buffer.capacity()) + 1, std::ios_base::out), fail);
    EXPECT_EQ(buffer.pubseekoff(1, std::ios_base::end, std::ios_base::in), fail);
    EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::openmode()), fail);
    EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out), 12) << "failed seeks move nothing";
    // Reading beyond the data is the end of the data, never stale memory.
    EXPECT_EQ(buffer.pubseekpos(100, std::ios_base::in), 100);
    EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof());
}

TEST(FileBuf, WritesReadsAndSeeksThroughTheFile)
{
    TestFolder folder;
    std::string path = folder / "buffer.bin";
    std::string data(10000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    {
        tovak::io::FileBuf buffer(
            path.c_str(), tovak::mode_in | tovak::mode_out | tovak::mode_trunc | tovak::mode_binary);
        ASSERT_TRUE(buffer.is_open());
        EXPECT_STREQ(buffer.name(), path.c_str());
        EXPECT_EQ(buffer.sputn(data.data(), 10000), 10000);
        EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out), 10000);
        EXPECT_EQ(buffer.pubseekpos(5000, std::ios_base::in), 5000);
        char got[4];
        EXPECT_EQ(buffer.sgetn(got, 4), 4);
        EXPECT_EQ(std::string(got, 4), data.substr(5000, 4));
        EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in), 5004);
        // The read ended at 5004 and writing continues from there, so "XY" replaces two bytes in
        // the middle of the file.
        EXPECT_EQ(buffer.sputn("XY", 2), 2);
        EXPECT_EQ(buffer.pubseekoff(-2, std::ios_base::end, std::ios_base::in), 9998);
        EXPECT_EQ(drain(buffer), data.substr(9998));
    }
    std::string expected = data;
    expected.replace(5004, 2, "XY");
    // The buffer's scope has ended, so its destructor has already written what was pending.
    EXPECT_EQ(read_file(path), expected);
}

TEST(FileBuf, CloseWritesPendingBytesAndMissingFilesReportTheSystemError)
{
    TestFolder folder;
    std::string path = folder / "pending.bin";
    tovak::io::FileBuf buffer;
    ASSERT_TRUE(buffer.open(path.c_str(), tovak::mode_out | tovak::mode_binary));
    buffer.sputn("pending", 7);
    // Opening has created the file, but the seven bytes are still held in the buffer until close.
    EXPECT_EQ(read_file(path), "");
    EXPECT_NE(buffer.close(), nullptr);
    EXPECT_EQ(read_file(path), "pending");
    EXPECT_EQ(buffer.close(), nullptr) << "closing twice fails";

    tovak::io::FileBuf missing((folder / "missing.bin").c_str(), tovak::mode_in | tovak::mode_binary);
    EXPECT_FALSE(missing.is_open());
    ASSERT_NE(missing.error_info(), nullptr);
    char text[256];
    missing.error_info()->text(text, sizeof text);
    EXPECT_STREQ(text, "No such file or directory");
    // A buffer whose file did not open answers reads and writes with end of file instead of
    // throwing.
    EXPECT_EQ(missing.sgetc(), std::char_traits<char>::eof());
    EXPECT_EQ(missing.sputc('x'), std::char_traits<char>::eof());
}

TEST(FileBuf, TextModeTellCountsLineEndsAsOnDisk)
{
    TestFolder folder;
    std::string path = folder / "text.txt";
    write_file(path, "ab\r\ncd\r\nef");
    tovak::io::FileBuf buffer(path.c_str(), tovak::mode_in);
    EXPECT_EQ(buffer.sbumpc(), 'a');
    EXPECT_EQ(buffer.sbumpc(), 'b');
    EXPECT_EQ(buffer.sbumpc(), '\n');
    // Three characters were read, but the line end takes two bytes on disk, so the position is 4.
    // Seeking to that value must lead to the "c" of the second line.
    EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in), 4);
    EXPECT_EQ(buffer.pubseekpos(4, std::ios_base::in), 4);
    EXPECT_EQ(drain(buffer), "cd\nef");
}

class FailingAllocator : public tovak::Allocator {
public:
    void* allocate(size_t) override { return nullptr; }
};

TEST(Allocator, CurrentAllocatorIsReplacedAndRestored)
{
    tovak::Allocator* base = tovak::Allocator::current();
    ASSERT_NE(base, nullptr);
    void* block = tovak::Allocator::allocate_block(16);
    std::memset(block, 0, 16);
    tovak::Allocator::free_block(block);
    {
        FailingAllocator failing;
        // Passing an allocator installs it and returns it; passing null merely asks for the
        // current one and leaves it in place.
        EXPECT_EQ(tovak::Allocator::current(&failing), &failing);
        EXPECT_EQ(tovak::Allocator::current(nullptr), &failing);
        try {
            tovak::Allocator::allocate_block(16);
            ADD_FAILURE() << "no exception";
        } catch (const tovak::Exception& e) {
            EXPECT_STREQ(e.what(), "Allocator: Memory allocation failed.");
        }
    }
    // No call puts base back, so the destruction of failing at the end of its scope has to do it.
    EXPECT_EQ(tovak::Allocator::current(), base);
}

} // namespace
