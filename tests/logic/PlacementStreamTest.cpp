/*
 * Checks the binary form of drawing parameters, presentations and places by writing records into
 * string buffers and reading them back. The tests compare exact bytes, equality after reading,
 * older versions made by cutting current bytes, presentation counts, and damaged input. A record
 * starts with its version byte, and nested records carry their own. A read that fails has to leave
 * the target as it was, whether the failure is returned or thrown.
 */
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/Place.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>

using namespace tovak::brakken::logic;
using tovak::io::IStream;
using tovak::io::OStream;

namespace {

// Bytes from hexadecimal text; blanks are ignored.
std::string bytes(const std::string& hex)
{
    std::string digits;
    for (char c : hex) {
        if (c != ' ')
            digits += c;
    }
    std::string out;
    // Two digits make one byte. A lone last digit is dropped, and text that is not hexadecimal
    // makes std::stoi throw.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

// The pieces are 1 + 24 + 4 + 13 + 32 + 16 + 2 = 92 bytes, the size checked in the first test; a
// zero byte takes two digits, hence 48 for 24.
const std::string kDefaultParams = bytes("05" + std::string(48, '0') + "0000803F" + std::string(26, '0')
    + "000080C2 000080C2 00008042 000080C2 00008042 00008042 000080C2 00008042"
    + "00000043 00000043 0000003F 0000003F 00 00");

template <class Record>
std::string stored(const Record& record)
{
    std::stringbuf buffer;
    OStream out(&buffer);
    record.write(out);
    return buffer.str();
}

// Reads the record from the bytes, with no failure raised; whether the stream stayed good.
template <class Record>
bool read_from(const std::string& data, Record& record)
{
    std::stringbuf buffer(data);
    IStream in(&buffer);
    // Clears the exception mask, so a failed read comes back as false. With the mask left as it
    // is, the read throws, as the last test shows.
    in.exceptions(0);
    bool read = record.read(in);
    // good() is also false once the end of the data has been hit, so a successful read must not
    // try to read past the record's last byte.
    EXPECT_EQ(read, in.good());
    return read;
}

ObjDrawingParams changed_params()
{
    ObjDrawingParams params;
    params.m_brightness = 0.25f;
    params.m_hue = -3;
    params.m_colourise = true;
    // The -1 has to come back as it is: channels are stored as signed numbers, not clamped to
    // 0..255.
    params.m_colour = {255, 128, -1};
    params.m_mirror_v = true;
    // The angle and size go through their setters, which refit the corners, so the corners also
    // differ from the defaults.
    params.set_angle(0.3f);
    params.set_size({64, 32}, {0.25f, 1});
    return params;
}

Presentation changed_presentation()
{
    Presentation presentation(1, 2, {10.5f, -3}, 7, true);
    presentation.m_params = changed_params();
    presentation.m_shadow_params.m_alpha = 0.5f;
    presentation.set_file_name("light.png");
    return presentation;
}

TEST(PlacementStreamTest, ADefaultPresentationIsStoredInItsExactBytes)
{
    const std::string expected = bytes("01 00000000 FFFFFFFF 0000000000000000 00000000 00") + kDefaultParams
        + kDefaultParams + bytes("00000000");
    EXPECT_EQ(stored(ObjDrawingParams()).size(), 92u);
    // 22 bytes before the blocks, two blocks of 92, and 4 for the length of the empty file name.
    EXPECT_EQ(expected.size(), 210u);
    EXPECT_EQ(stored(Presentation()), expected);
}

TEST(PlacementStreamTest, RecordsReadBackEqualAndStoreTheSameBytes)
{
    const Presentation presentation = changed_presentation();
    Presentation read;
    ASSERT_TRUE(read_from(stored(presentation), read));
    EXPECT_EQ(read, presentation);
    EXPECT_EQ(stored(read), stored(presentation));

    Place place("door", 2, presentation);
    place.m_obj_name = "cup";
    place.m_lit = true;
    place.m_shadow_name = "round";
    place.m_shadow_offset = {4, -2};
    place.m_keys.add("gold");
    Place read_place;
    ASSERT_TRUE(read_from(stored(place), read_place));
    // Places are compared through their stored bytes, which covers each stored member at once.
    EXPECT_EQ(stored(read_place), stored(place));
    EXPECT_EQ(read_place.m_presentations.size(), 2u);
    EXPECT_TRUE(read_place.m_lit);
}

TEST(PlacementStreamTest, EqualityComparesEveryMemberExactly)
{
    Presentation a, b;
    // A difference this small has to count, so no tolerance may enter the comparison.
    b.m_params.m_hue = 1e-7f;
    EXPECT_NE(a, b);
    // Starting again from a leaves a single difference for the next check.
    b = a;
    b.m_shadow_params.m_mirror_h = true;
    EXPECT_NE(a, b);
    b = a;
    b.set_file_name("x");
    EXPECT_NE(a, b);
}

TEST(PlacementStreamTest, OlderVersionsReadWithTheDefaultsOfWhatTheyLack)
{
    // A version 3 block: no size, anchor or mirrors.
    std::string block = stored(changed_params());
    block[0] = 3;
    // 92 bytes less 8 for the size, 8 for the anchor and 2 for the mirrors.
    block.resize(74);
    // The target starts with changed values, so the defaults below must have been set by the read
    // and not merely left in place.
    ObjDrawingParams params = changed_params();
    ASSERT_TRUE(read_from(block, params));
    EXPECT_EQ(params.m_size, (tovak::math::Dimensions2<float>{128, 128}));
    EXPECT_EQ(params.m_anchor, (tovak::math::Point2<float>{0.5f, 0.5f}));
    EXPECT_FALSE(params.m_mirror_v);
    EXPECT_EQ(params.m_corners, changed_params().m_corners);
    EXPECT_EQ(params.m_colour, (std::array<int32_t, 3>{255, 128, -1}));

    // A version 0 presentation: no file name.
    std::string old = stored(changed_presentation());
    old[0] = 0;
    // Cuts the 4-byte length and the 9 characters of "light.png".
    old.resize(old.size() - 4 - 9);
    Presentation presentation = changed_presentation();
    ASSERT_TRUE(read_from(old, presentation));
    EXPECT_EQ(presentation.file_name(), "");
    EXPECT_EQ(presentation.m_level, 7);

    // A version 0 place: not lit.
    Place lit(changed_presentation());
    lit.m_lit = true;
    std::string old_place = stored(lit);
    old_place[0] = 0;
    // The lit flag is the last byte of a place. The target starts lit, so the read must clear it.
    old_place.pop_back();
    Place place;
    place.m_lit = true;
    ASSERT_TRUE(read_from(old_place, place));
    EXPECT_FALSE(place.m_lit);
}

TEST(PlacementStreamTest, APlaceCountsItsPresentationsAsContainersDo)
{
    const std::string one = stored(Presentation());
    const std::string place = stored(Place(Presentation()));
    EXPECT_EQ(place, bytes("01 00000000 01000000") + one + bytes("00000000 00000000 0000000000000000 00 00000000 00"));
    EXPECT_EQ(place.size(), 241u);

    // The escape -2 before the real count.
    const std::string escaped = bytes("01 00000000 FEFFFFFF 03000000") + one + one + one + place.substr(9 + one.size());
    Place read;
    ASSERT_TRUE(read_from(escaped, read));
    EXPECT_EQ(read.m_presentations.size(), 3u);

    // Lists of places, as the layout and the editor keep them.
    std::list<Place> places{Place(changed_presentation()), Place("lamp", 3, Presentation())};
    std::stringbuf buffer;
    OStream out(&buffer);
    out << places;
    IStream in(&buffer);
    // The list starts with one place; the size of 2 below shows that reading replaces the contents
    // and does not append.
    std::list<Place> read_places{Place()};
    in >> read_places;
    ASSERT_TRUE(in.good());
    ASSERT_EQ(read_places.size(), 2u);
    EXPECT_EQ(read_places.back().m_carrier_id, "lamp");
    EXPECT_EQ(read_places.front().m_presentations.front(), changed_presentation());
}

TEST(PlacementStreamTest, DamagedBytesFailTheStreamAndKeepTheRecord)
{
    Place place("door", 2, changed_presentation());
    place.m_keys.add("gold");
    const std::string whole = stored(place);
    // Cuts at each length from empty to one byte short. The target's level is 3 and the stored one
    // 7, so a half-assigned record would show.
    for (size_t length = 0; length < whole.size(); ++length) {
        Place read(Presentation(3, 3, {}, 3, true));
        EXPECT_FALSE(read_from(whole.substr(0, length), read)) << length;
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(read.m_presentations.size(), 1u);
        EXPECT_EQ(read.m_presentations.front().m_level, 3);
    }
    // Counts no stream could hold.
    for (const char* count : {"FFFFFF7F", "FDFFFFFF", "FEFFFFFF FFFFFFFF"}) {
        Place read;
        EXPECT_FALSE(read_from(bytes("01 00000000") + bytes(count) + stored(Presentation()), read)) << count;
    }
    // Under the usual exception mask the failure is raised.
    std::stringbuf cut(whole.substr(0, 100));
    IStream in(&cut);
    EXPECT_THROW(place.read(in), tovak::io::Failure);
    EXPECT_EQ(place.m_carrier_id, "door");
}

} // namespace
