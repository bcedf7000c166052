/*
 * Feeds broken level files to the loader and checks how it gives up. places_file() builds the
 * bytes of a placement file, honest or not, and a table pairs such files and broken level texts
 * with the words the LevelLoadError must contain. A last test cuts and alters a good placement
 * file in a repeatable way and accepts either a load or that same error.
 */
#include "LevelFixture.h"
#include "library/OStream.h"

#include <cmath>
#include <sstream>

namespace leveltest {
namespace {

// Seventeen letters and a 32-bit 2 make 21 bytes, the same 21 that the mangling test below leaves
// untouched.
const std::string kDamagedHeader("tovak::io::Stream\x02\0\0\0", 21);
const std::string kDoor
    = "<dyn_obj0 id=\"door\"><name value=\"door\"/>"
      "<state0 plane_index=\"0\" position=\"1;2\" level=\"5\"><presentation file_name=\"a.png\"/></state0>"
      "</dyn_obj0>";

// `count` is written as given and need not match `places`, which lets a test announce more places
// than follow. With `levels` the leading byte is 2 instead of 1 and the edited levels come after
// the places.
std::string places_file(const std::vector<Place>& places, int32_t count, bool levels = false)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    out.put8(levels ? 2 : 1);
    out.put32(count);
    for (const Place& place : places)
        place.write(out);
    if (levels) {
        out.put32(1);
        out.put32(5); // the level file's level of the door
        out.put32(0); // but no edited level for it
    }
    return kDamagedHeader + buffer.str();
}

class DamagedLevelTest : public LevelTest { };

// Each damage is refused with a LevelLoadError naming the file it is in.
TEST_F(DamagedLevelTest, EachDamageIsALoadErrorNamingTheFile)
{
    Place nan_corner = make_place(10);
    nan_corner.m_presentations[0].m_params.m_corners[2].x = std::nanf("");
    Place far_plane = make_place(10);
    far_plane.m_presentations[0].m_plane = 9;
    Place bare = make_place(10);
    bare.m_presentations.clear();
    const std::string whole = places_file({make_place(10)}, 1);

    struct Case {
        const char* what;
        std::string level;
        std::string dat; // none when empty
        const char* expected;
        bool in_dat;
    };
    const std::string good = by_title("") + kOneWindow + kDoor;
    // The huge count announces 0x7FFFFFF0 places and supplies none, so the loader has to notice
    // that the data ends. far_plane is well formed in itself and is wrong only against this level.
    const Case cases[] = {
        {"truncated placement file", good, whole.substr(0, whole.size() - 20), "", true},
        {"huge place count", good, places_file({}, 0x7FFFFFF0), "", true},
        {"plane the level lacks", good, places_file({far_plane}, 1), "plane 9", true},
        {"NaN corner", good, places_file({nan_corner}, 1), "not a number", true},
        {"place without presentations", good, places_file({bare}, 1), "no presentations", true},
        {"short edited levels", good, places_file({}, 0, true), "edited levels", true},
        {"no windows", by_title("") + "<plane0 dimensions=\"800;600\"/>" + kDoor, "", "0 windows", false},
        {"object on a missing plane", by_title("") + "<window0 position=\"0;0\" dimensions=\"800;600\"/>" + kDoor, "",
            "plane 0", false},
        {"dynamic object without states",
            by_title("") + kOneWindow + "<dyn_obj0 id=\"d\"><name value=\"d\"/></dyn_obj0>", "", "no states", false},
        {"dynamic object without name", by_title("") + kOneWindow + "<dyn_obj0 id=\"d\"/>", "", "no catalogue name",
            false},
        {"broken XML", "<play_params play_mode=\"by_title\"><window0", "", "", false},
        {"bad number", by_title("num=\"many\"") + kOneWindow, "", "many", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_level(c.level);
        // Removes the placement file of the case before, which would otherwise be loaded with this
        // case's level.
        std::filesystem::remove(level_name() + ".dat");
        if (!c.dat.empty())
            write_bytes(level_name() + ".dat", c.dat);
        const std::string error = load_error();
        EXPECT_NE(error.find(c.in_dat ? level_name() + ".dat" : level_name() + ".xml"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(DamagedLevelTest, AMissingLevelFileCannotBeOpened)
{
    EXPECT_EQ(load_error(), "Could not open: " + level_name() + ".xml");
}

// Cut and flipped placement files never crash the load: they load or raise LevelLoadError.
TEST_F(DamagedLevelTest, MangledPlacementFilesLoadOrFailCleanly)
{
    write_level(by_title("") + kOneWindow + kDoor);
    // Given keys, an object and a carrier, so that cuts and changes also hit these fields.
    Place keyed = make_place(10, {"a", "b"}, "cup");
    keyed.m_carrier_id = "door";
    const std::string whole = places_file({keyed, make_place(40)}, 2, false);
    // A fixed start makes all 200 rounds the same on each run; the unsigned arithmetic wraps
    // around by definition.
    uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string bytes = whole;
        state = state * 1103515245u + 12345u;
        if (round % 2 == 0) {
            // The new length runs from 21 to one less than the whole, so the header survives and
            // at least one byte is lost.
            bytes.resize(21 + state % (bytes.size() - 21));
        } else {
            for (int flip = 0; flip < 4; ++flip) {
                state = state * 1103515245u + 12345u;
                // The mask runs from 1 to 255 and is never 0, so each step really changes the byte
                // it hits.
                bytes[21 + state % (bytes.size() - 21)] ^= static_cast<char>(1 + (state >> 16) % 255);
            }
        }
        write_bytes(level_name() + ".dat", bytes);
        // Only LevelLoadError is accepted; any other exception leaves the loop and fails the test.
        try {
            start();
        } catch (const LevelLoadError&) {
        }
    }
}

} // namespace
} // namespace leveltest
