// The file layer over archives made by the pak builder, and over the disk.
#include "engine/resources/PakInterface.h"

#include "engine/resources/PakFormat.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "tests/platform/ScratchFolder.h"
#include "tools/pak/PakBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::test::CurrentFolderScope;
using platform::test::ScratchFolder;
using tools::PakSource;

// The order matters, because searches list archive entries in it. The third field is the file
// time, and the first one has eight different bytes so that swapped halves are noticed. The wide
// text contains zero bytes and therefore needs its explicit length of 6.
const std::vector<PakSource> kEntries = {
    {"images\\foo.png", "PNGDATA", 0x0123456789ABCDEFull},
    {"sounds\\a.ogg", "A", 1},
    {"sounds\\b.OGG", "BB", 2},
    {"sounds\\read.me", "R", 3},
    {"sounds\\sub\\c.ogg", "CCC", 4},
    {"text\\crlf.txt", "a\r\nb", 5},
    {"data\\seven.bin", "1234567", 6},
    {"data\\wide.txt", std::string("A\0\r\0B\0", 6), 7},
};

class PakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WriteFileAtomically(scratch / "main.pak", tools::MakePak(kEntries));
        ASSERT_TRUE(pak.AddArchive(scratch / "main.pak"));
    }

    // Reads from the current position to the end and leaves the file open. GetChar drops carriage
    // returns, so the result is not byte-exact for text that has them. The variable c is an int so
    // that the end mark -1 stays distinct from a byte 0xFF.
    std::string ReadAll(PakFileHandle* file)
    {
        std::string text;
        for (int c; (c = pak.GetChar(file)) != -1;)
            text.push_back(static_cast<char>(c));
        return text;
    }

    // Members are destroyed in reverse order, so pak goes before the folder that holds its
    // archive.
    ScratchFolder scratch;
    PakInterface pak;
};

TEST_F(PakTest, NamesAreNormalisedBeforeTheLookup)
{
    const std::string absolute = scratch.Path() + "/images/foo.png";
    CurrentFolderScope inScratch(scratch.Path());
    // Every spelling must reach the entry stored as images\foo.png, including the absolute path,
    // which lies below the current folder.
    const std::vector<std::string> names
        = {"images/Foo.png", "IMAGES\\FOO.PNG", "images//sub/../Foo.png", "images\\\\foo.png", absolute};
    for (const std::string& name : names) {
        PakFileHandle* file = pak.Open(name.c_str(), "rb");
        ASSERT_NE(file, nullptr) << name;
        // A handle with a record reads from an archive, and one without reads from the disk. The
        // other tests rely on the same distinction.
        EXPECT_NE(file->mRecord, nullptr) << name;
        EXPECT_EQ(ReadAll(file), "PNGDATA") << name;
        pak.Close(file);
    }
}

TEST_F(PakTest, NormalisationRules)
{
    // Letters are raised to upper case and runs of either slash become one backslash. A ".."
    // removes the part before it, but a single "." stays, and dots inside a name such as x..y mean
    // nothing.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"a/b\\c", "A\\B\\C"},
        {"a//\\b", "A\\B"},
        {"a/b/../c", "A\\C"},
        {"a/../b", "A\\B"}, // never back before the first character
        {"./a", ".\\A"},
        {"a/./b", "A\\.\\B"},
        {"..\\a", "..\\A"},
        {"x..y", "X..Y"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(PakNormalizeName(c.name, out));
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::string out;
    EXPECT_TRUE(PakNormalizeName(std::string(255, 'a').c_str(), out));
    EXPECT_FALSE(PakNormalizeName(std::string(256, 'a').c_str(), out));
}

TEST_F(PakTest, OverlongNameIsNoArchiveHit)
{
    std::vector<PakSource> entries = {{std::string(250, 'n'), "long", 0}};
    platform::WriteFileAtomically(scratch / "long.pak", tools::MakePak(entries));
    ASSERT_TRUE(pak.AddArchive(scratch / "long.pak"));
    // The prefix, the "/../" and the name make 10 + 4 + 250 = 264 characters. That is over the
    // limit of 255, which applies to the name as it was given.
    std::string longer(10, 'z');
    longer += "/../";
    longer.append(250, 'n');
    EXPECT_EQ(pak.Open(longer.c_str(), "rb"), nullptr); // 264 characters before normalising
    PakFileHandle* file = pak.Open(std::string(250, 'N').c_str(), "r");
    ASSERT_NE(file, nullptr);
    pak.Close(file);
}

TEST_F(PakTest, WritingModesGoToTheDisk)
{
    // Putting another file there creates the images folder, without which "wb" could not create
    // foo.png on the disk.
    scratch.Put("images/other.png");
    CurrentFolderScope inScratch(scratch.Path());
    for (const char* mode : {"wb", "r+b", "a"}) {
        PakFileHandle* file = pak.Open("images/foo.png", mode); // "r+b" finds what "wb" made
        ASSERT_NE(file, nullptr) << mode;
        EXPECT_EQ(file->mRecord, nullptr) << mode;
        pak.Close(file);
    }
    // By now foo.png also exists on the disk, so this shows that the archive is asked first when
    // reading. It also shows that the mode letters may be upper case.
    PakFileHandle* file = pak.Open("images/foo.png", "RT");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->mRecord, nullptr);
    pak.Close(file);
    EXPECT_EQ(pak.Open("images/missing.png", "rb"), nullptr);
}

TEST_F(PakTest, SeekClampsAndReadCountsWholeElements)
{
    PakFileHandle* file = pak.Open("data/seven.bin", "rb");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    // Three elements of 4 bytes are wanted but only 7 bytes remain. All 7 are copied and the
    // position moves to 7, yet the count returned is 7 / 4 = 1 because the second element is
    // incomplete.
    EXPECT_EQ(pak.Read(buffer, 4, 3, file), 1u);
    EXPECT_EQ(std::string(buffer, 7), "1234567");
    EXPECT_EQ(pak.Tell(file), 7);
    EXPECT_TRUE(pak.AtEnd(file));

    // Each seek starts where the previous one ended, so the order of the rows matters: 3, then 3 +
    // 2 = 5, then 7 - 1 = 6. Targets outside 0 to 7 are clamped and still report success. The
    // unknown origin 9 leaves the position at 0.
    const struct {
        long offset;
        int origin;
        long expected;
    } seeks[] = {{3, SEEK_SET, 3}, {2, SEEK_CUR, 5}, {-1, SEEK_END, 6}, {100, SEEK_SET, 7}, {-100, SEEK_CUR, 0},
        {4, 9, 0}, {1, SEEK_END, 7}};
    for (const auto& s : seeks) {
        EXPECT_EQ(pak.Seek(file, s.offset, s.origin), 0);
        EXPECT_EQ(pak.Tell(file), s.expected) << s.offset << " from " << s.origin;
    }
    EXPECT_EQ(pak.Read(buffer, 1, 4, file), 0u);
    EXPECT_TRUE(pak.AtEnd(file));
    EXPECT_EQ(pak.GetChar(file), -1);
    EXPECT_EQ(pak.GetCharWide(file), 0xFFFF);
    pak.Close(file);
}

TEST_F(PakTest, CharacterAndLineReadsDropCarriageReturns)
{
    PakFileHandle* file = pak.Open("text/crlf.txt", "r");
    ASSERT_NE(file, nullptr);
    char line[16];
    ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "a\n");
    ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "b");
    EXPECT_EQ(pak.GetLine(line, sizeof line, file), nullptr);

    pak.Seek(file, 0, SEEK_SET);
    EXPECT_EQ(ReadAll(file), "a\nb");
    // Three characters put back are read again.
    for (int i = 0; i < 3; ++i)
        pak.UngetChar('?', file);
    // Putting back moves the position and does not store the '?'. From 4 it goes back three bytes
    // to 1, the carriage return, which is dropped again, so the newline and the b remain.
    EXPECT_EQ(ReadAll(file), "\nb");
    pak.Close(file);

    // The units are 0x0041, 0x000D and 0x0042, low byte first. The middle one is dropped as a
    // whole unit, and 0xFFFF marks the end.
    file = pak.Open("data/wide.txt", "r");
    EXPECT_EQ(pak.GetCharWide(file), 'A');
    EXPECT_EQ(pak.GetCharWide(file), 'B');
    EXPECT_EQ(pak.GetCharWide(file), 0xFFFF);
    pak.Close(file);
}

TEST_F(PakTest, LastArchiveAddedWins)
{
    platform::WriteFileAtomically(
        scratch / "patch.pak", tools::MakePak({{"IMAGES\\Foo.png", "new", 0}, {"x", "1", 0}, {"x", "2", 0}}));
    // The later archive replaces foo.png although its name is written in another case. Of the two
    // entries named x in one archive, the later one counts as well.
    ASSERT_TRUE(pak.AddArchive(scratch / "patch.pak"));
    PakFileHandle* file = pak.Open("images/foo.png", "rb");
    EXPECT_EQ(ReadAll(file), "new");
    pak.Close(file);
    file = pak.Open("x", "rb");
    EXPECT_EQ(ReadAll(file), "2");
    pak.Close(file);
}

TEST_F(PakTest, TheArchiveReadsAsItsOwnEntry)
{
    PakFileHandle* file = pak.Open((scratch / "main.pak").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->mRecord, nullptr);
    // The bytes are unsigned so that 0xC0 compares as 192. A signed char would hold -64 and fail.
    unsigned char head[4];
    ASSERT_EQ(pak.Read(head, 1, 4, file), 4u);
    EXPECT_EQ(head[0], 0xC0); // unscrambled: the signature 0xBAC04AC0, low byte first
    pak.Close(file);
}

std::vector<std::string> FindAll(PakInterface& pak, const char* pattern, PakFindData& data)
{
    std::vector<std::string> names;
    // FindFirst already fills data with the first match, hence the do loop. A null state means
    // that nothing matched, and then there is no search to end.
    PakFindState* state = pak.FindFirst(pattern, &data);
    if (state == nullptr)
        return names;
    do
        names.push_back(data.mFileName);
    while (pak.FindNext(state, &data));
    EXPECT_TRUE(pak.FindEnd(state));
    return names;
}

TEST_F(PakTest, FindListsArchiveEntriesThenDiskFiles)
{
    scratch.Put("sounds/disk.ogg", "d");
    CurrentFolderScope inScratch(scratch.Path());
    // In the archive "*" also crosses folders, so c.ogg from sounds\sub is listed, by its last
    // name part only and in its stored case. The file on the disk comes after all archive entries.
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"SOUNDS\\*.OGG", {"a.ogg", "b.OGG", "c.ogg", "disk.ogg"}},
        {"sounds/*", {"a.ogg", "b.OGG", "read.me", "c.ogg", "disk.ogg"}},
        {"sounds\\*.*", {"a.ogg", "b.OGG", "read.me", "c.ogg", "disk.ogg"}},
        {"sounds\\a.ogg", {}}, // no "*": never an archive match, and not on disk
        {"nothing\\*", {}},
    };
    PakFindData data;
    for (const auto& c : cases)
        EXPECT_EQ(FindAll(pak, c.pattern, data), c.names) << c.pattern;

    PakFindState* state = pak.FindFirst("images\\*", &data);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(data.mFileAttributes, 0u);
    EXPECT_EQ(data.mFileSizeLow, 7u);
    // The 64-bit time 0x0123456789ABCDEF is split into its lower and upper 32 bits. The size of 7
    // is the length of "PNGDATA".
    EXPECT_EQ(data.mLastWriteTime.mLowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(data.mLastWriteTime.mHighDateTime, 0x01234567u);
    pak.FindEnd(state);
}

TEST(PakDamage, DamagedArchivesAreRefusedWhole)
{
    ScratchFolder scratch;
    const std::string good = tools::MakePak({{"one", "11", 0}, {"two", "222", 0}});
    // XOR with the same byte undoes itself, so this one function both unscrambles an archive for
    // editing and scrambles it again.
    auto scrambled = [](std::string bytes) {
        for (char& c : bytes)
            c = static_cast<char>(c ^ Engine::kPakScrambleByte);
        return bytes;
    };
    // Directory of "one": offset 8 flags, 9 length, 10..12 name, 13..16 size.
    std::string pastEnd = scrambled(good);
    // The size of "one" grows from 2 to 3. The data is 5 bytes long, so "two" with its 3 bytes
    // would now end at 6, and it is the entry that gets reported.
    pastEnd[13] = 3;
    std::string overflow = scrambled(good);
    overflow.replace(13, 4, "\xFF\xFF\xFF\xFF");
    std::string wrapping = scrambled(good);
    // 0x7FFFFFFE is just below 2 GB, so a limit on the size alone lets it through. The data starts
    // at 8 + 2 * 17 + 1 = 43, and adding that exceeds a signed 32-bit number. The sum must not
    // wrap and look small.
    wrapping.replace(13, 4, std::string("\xFE\xFF\xFF\x7F", 4));
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"cut in a record", good.substr(0, 20), "entry 0"},
        {"cut before the end byte", good.substr(0, 8 + 2 * 17), "entry 2"},
        {"data cut short", good.substr(0, good.size() - 1), "\"two\""},
        {"entry past the end", scrambled(pastEnd), "\"two\""},
        {"size over 2 GB", scrambled(overflow), "\"one\""},
        {"sizes that add up past the end", scrambled(wrapping), "\"one\""},
    };
    for (const auto& c : cases) {
        std::string log;
        // The sink receives the address of log as its context, so it has to be removed before log
        // goes out of scope at the end of the round.
        platform::SetDebugSink(
            [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
        platform::WriteFileAtomically(scratch / "bad.pak", c.bytes);
        PakInterface pak;
        EXPECT_FALSE(pak.AddArchive(scratch / "bad.pak")) << c.what;
        platform::SetDebugSink(nullptr, nullptr);
        EXPECT_NE(log.find("bad.pak"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        // Neither entry may be found, even where only the other one is damaged. With the last byte
        // cut off, the data of "one" is still complete, but the archive is refused as a whole.
        EXPECT_EQ(pak.Open("one", "rb"), nullptr) << c.what;
        EXPECT_EQ(pak.Open("two", "rb"), nullptr) << c.what;
    }
    PakInterface pak;
    platform::WriteFileAtomically(scratch / "other.pak", "not an archive");
    EXPECT_FALSE(pak.AddArchive(scratch / "other.pak"));
    EXPECT_FALSE(pak.AddArchive(scratch / "missing.pak"));
}

TEST(PakDisk, DiskFilesReadAsArchiveEntriesDo)
{
    ScratchFolder scratch;
    scratch.Put("Text/Lines.TXT", "a\r\nbc\r\n");
    PakInterface pak;
    CurrentFolderScope inScratch(scratch.Path());
    // The name differs from the file on the disk in case and in its slash, and must still open it.
    PakFileHandle* file = pak.Open("text\\lines.txt", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mRecord, nullptr);
    char line[16];
    ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "a\n");
    EXPECT_EQ(pak.GetChar(file), 'b');
    EXPECT_EQ(pak.GetChar(file), 'c');
    EXPECT_EQ(pak.GetChar(file), '\n');
    for (int i = 0; i < 3; ++i)
        pak.UngetChar(0, file); // back three bytes, the skipped carriage return among them
    // All 7 bytes had been read, so three steps back lead to offset 4, which is the c.
    EXPECT_EQ(pak.GetChar(file), 'c');
    pak.Seek(file, 0, SEEK_SET);
    char bytes[16] = {};
    EXPECT_EQ(pak.Read(bytes, 1, sizeof bytes, file), 7u); // byte-exact
    EXPECT_EQ(std::string(bytes, 7), "a\r\nbc\r\n");
    EXPECT_EQ(pak.GetLine(line, sizeof line, file), nullptr);
    pak.Close(file);

    // The units are 0x0441, 0x000D and 0x010D. The last has the same low byte as a carriage
    // return, so testing single bytes would lose it. The zero byte makes the explicit length
    // necessary.
    scratch.Put("wide.txt", std::string("\x41\x04\x0D\x00\x0D\x01", 6));
    file = pak.Open("wide.txt", "rb");
    EXPECT_EQ(pak.GetCharWide(file), 0x0441);
    EXPECT_EQ(pak.GetCharWide(file), 0x010D); // a unit is dropped only when it is 0x000D
    EXPECT_EQ(pak.GetCharWide(file), 0xFFFF);
    pak.Close(file);
}

TEST(PakShims, ReachThePublishedInstance)
{
    ScratchFolder scratch;
    ASSERT_NE(GetPakInterface(), nullptr);
    platform::WriteFileAtomically(scratch / "shim.pak", tools::MakePak({{"shim\\entry.txt", "xyz", 0}}));
    // The archive goes into the shared instance because the free functions below take no instance
    // and work on that one.
    ASSERT_TRUE(GetPakInterface()->AddArchive(scratch / "shim.pak"));
    PakFileHandle* file = PakOpen("Shim/Entry.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PakGetChar(file), 'x');
    EXPECT_EQ(PakUngetChar('x', file), 'x');
    char bytes[4] = {};
    // Getting 3 of the 4 bytes asked for shows that the x put back is read again, since only two
    // bytes were left without it.
    EXPECT_EQ(PakRead(bytes, 1, 4, file), 3u);
    EXPECT_EQ(PakSeek(file, 1, SEEK_SET), 0);
    EXPECT_EQ(PakTell(file), 1);
    EXPECT_EQ(PakClose(file), 0);
}

TEST(PakBuilder, PacksAFolderInNameOrder)
{
    ScratchFolder source, out;
    source.Put("b.txt", "B");
    source.Put("Images/sub/Pic.png", "PIC");
    source.Put("a.txt", "");
    std::vector<PakSource> entries;
    std::string error;
    ASSERT_TRUE(tools::CollectFolder(source.Path(), entries, error)) << error;
    std::vector<std::string> names;
    for (const PakSource& entry : entries)
        names.push_back(entry.name);
    // Names are ordered by byte value, so the capital I (0x49) comes before a (0x61). The empty
    // a.txt is collected too.
    EXPECT_EQ(names, (std::vector<std::string>{"Images\\sub\\Pic.png", "a.txt", "b.txt"}));
    // The time counts steps of 100 nanoseconds from 1601, and the constant is the start of 1970 on
    // that scale. A Unix time stored unconverted would fall below it.
    EXPECT_GT(entries[0].fileTime, 116444736000000000ull); // after 1970
    platform::WriteFileAtomically(out / "data.pak", tools::MakePak(entries));
    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive(out / "data.pak"));
    PakFileHandle* file = pak.Open("images/SUB/pic.png", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[3];
    EXPECT_EQ(pak.Read(bytes, 1, 3, file), 3u);
    EXPECT_EQ(std::string(bytes, 3), "PIC");
    pak.Close(file);
    EXPECT_FALSE(tools::CollectFolder(source / "missing", entries, error));
}

} // namespace
