// The level info as the autosave stores it: its bytes with and without a LevelID, read back, and
// its equality by name.
#include "gui/field/LevelInfo.h"

#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

namespace {

using tovak::brakken::core::LevelID;
using tovak::brakken::gui::LevelInfo;

// The string is built from the buffer's pointer and size, because the stream form is full of zero
// bytes at which a plain C string would end.
std::string bytes_of(const LevelInfo& level)
{
    tovak::io::MemBuf buffer;
    tovak::io::OStream out(&buffer);
    level.write(out);
    return std::string(buffer.data(), buffer.size());
}

// The level starts with another id and name, so a read that leaves either untouched shows up in
// the comparison, above all for bytes that carry no id.
LevelInfo read_back(const std::string& bytes)
{
    tovak::io::MemBuf buffer;
    buffer.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    tovak::io::IStream in(&buffer);
    in.exceptions(0);
    LevelInfo level(LevelID(9, 9, 9), "before");
    level.read(in);
    return level;
}

TEST(LevelInfoTest, TheStreamFormHasAVersionTheLevelIdWhenThereIsOneAndTheName)
{
    struct Case {
        bool has_id;
        std::string name;
        std::string bytes;
    };
    // Three little-endian 32-bit numbers, 0, 0 and 3. The length 12 is spelled out because the
    // literal starts with a zero byte.
    const std::string id("\0\0\0\0\0\0\0\0\3\0\0\0", 12);
    // Version byte, id flag, the id if flagged, then a 32-bit name length and the characters: 2 +
    // 12 + 4 + 4 = 22 bytes for the first case, 6 for the last.
    const Case cases[] = {
        {true, "abcd", std::string("\0\1", 2) + id + std::string("\4\0\0\0abcd", 8)},
        {true, "", std::string("\0\1", 2) + id + std::string("\0\0\0\0", 4)},
        {false, "abcd", std::string("\0\0\4\0\0\0abcd", 10)},
        {false, "", std::string("\0\0\0\0\0\0", 6)},
    };
    for (const Case& c : cases) {
        const LevelInfo level = c.has_id ? LevelInfo(LevelID(0, 0, 3), c.name) : LevelInfo(c.name);
        EXPECT_EQ(bytes_of(level), c.bytes) << c.has_id << " " << c.name;
        const LevelInfo back = read_back(c.bytes);
        EXPECT_EQ(back.name(), c.name);
        // Asserted, since the id is dereferenced next.
        ASSERT_EQ(back.has_level_id(), c.has_id) << "a file without LevelID restores none";
        if (c.has_id) {
            EXPECT_EQ(*back.level_id(), LevelID(0, 0, 3));
        }
    }
}

TEST(LevelInfoTest, LevelsAreEqualByNameAlone)
{
    EXPECT_EQ(LevelInfo(LevelID(0, 0, 1), "a"), LevelInfo("a"));
    EXPECT_NE(LevelInfo("a"), LevelInfo("b"));
}

} // namespace
