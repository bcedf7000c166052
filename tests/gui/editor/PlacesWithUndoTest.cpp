// The editor's document: whole snapshots of the place list stepped back and forth, the history's
// cap, the snapshot bytes, and what a damaged snapshot leaves.
#include "gui/editor/PlacesWithUndo.h"

#include "gui/editor/PlaceList.h"
#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tovak::brakken::PlacesWithUndo;
namespace logic = tovak::brakken::logic;
namespace io = tovak::io;

// The y is fixed at 20 and the place has a single presentation, so x alone tells the places apart;
// xs() reads that same presentation back.
logic::Place plain_place(float x) { return logic::Place(logic::Presentation(0, 0, {x, 20.0f}, 0, true)); }

// The x of each place, in order.
std::vector<float> xs(const PlacesWithUndo& doc)
{
    std::vector<float> out;
    for (const logic::Place& place : doc.places())
        out.push_back(place.m_presentations.at(0).m_point.x);
    return out;
}

// The using lines make read_doc and write_doc public here, so a test can hand the reader a stream
// it built or shortened itself, without going through the history.
class Document : public PlacesWithUndo {
public:
    using PlacesWithUndo::read_doc;
    using PlacesWithUndo::write_doc;
};

// The size is passed along because snapshots hold zero bytes; built from the pointer alone, the
// string would end at the first of them.
std::string bytes_of(const io::MemBuf& buffer) { return std::string(buffer.data(), buffer.size()); }

TEST(PlacesWithUndo, ANewDocumentCanNeitherUndoNorRedo)
{
    PlacesWithUndo doc;
    EXPECT_FALSE(doc.can_undo());
    EXPECT_FALSE(doc.can_redo());
}

TEST(PlacesWithUndo, UndoAndRedoWalkTheWholeSnapshots)
{
    PlacesWithUndo doc;
    // A snapshot is taken before each change, so D2 = {1, 2} is in none when the first undo comes.
    // That undo stores it as S2 and then loads S1 = {1}; the second loads S0, the empty list. The
    // redos read S1 and S2 and record nothing, so the count stays 3.
    doc.save_state(); // S0: empty
    doc.places().push_back(plain_place(1.0f)); // D1
    doc.save_state(); // S1
    doc.places().push_back(plain_place(2.0f)); // D2
    ASSERT_EQ(doc.snapshot_count(), 2u);

    doc.undo_state();
    EXPECT_EQ(doc.snapshot_count(), 3u) << "an undo at the end records the present places first";
    EXPECT_EQ(xs(doc), std::vector<float>{1.0f});
    EXPECT_TRUE(doc.can_undo());
    EXPECT_TRUE(doc.can_redo());
    doc.undo_state();
    EXPECT_TRUE(doc.places().empty());
    EXPECT_FALSE(doc.can_undo());
    doc.redo_state();
    EXPECT_EQ(xs(doc), std::vector<float>{1.0f});
    doc.redo_state();
    EXPECT_EQ(xs(doc), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_FALSE(doc.can_redo());
    EXPECT_EQ(doc.snapshot_count(), 3u);
}

TEST(PlacesWithUndo, ASnapshotAfterAnUndoDropsTheRedoTail)
{
    PlacesWithUndo doc;
    doc.save_state();
    doc.places().push_back(plain_place(1.0f));
    doc.save_state();
    doc.places().push_back(plain_place(2.0f));
    doc.undo_state(); // at S1, S2 behind it
    // The present list is {1} again. Saving removes S2 and leaves S0 and a single {1}, so the
    // count is 2 and not 3. The undo after the next change records {1, 3} and goes back to {1},
    // not to the empty S0.
    doc.save_state();
    EXPECT_FALSE(doc.can_redo());
    EXPECT_EQ(doc.snapshot_count(), 2u);
    doc.places().push_back(plain_place(3.0f));
    doc.undo_state();
    EXPECT_EQ(xs(doc), std::vector<float>{1.0f}) << "the snapshot read last stands for the state before the change";
}

TEST(PlacesWithUndo, TheThousandAndFirstSnapshotDropsTheOldest)
{
    PlacesWithUndo doc;
    // Saves one-place lists with x from 0 to 1000. The last save goes over the cap, so the history
    // then holds x 1 to 1000.
    for (int i = 0; i < 1001; ++i) {
        doc.places().assign(1, plain_place(static_cast<float>(i)));
        doc.save_state();
    }
    EXPECT_EQ(doc.snapshot_count(), 1000u);
    EXPECT_EQ(doc.snapshot(0).size(), 246u);
    // This list is in no snapshot yet. The first undo records it at the end, which leaves x 2 to
    // 1000 and 5000: 999 + 1 snapshots.
    doc.places().assign(1, plain_place(5000.0f));
    while (doc.can_undo())
        doc.undo_state();
    // Snapshot 0 went with the 1001st, snapshot 1 with the one the first undo recorded.
    EXPECT_EQ(xs(doc), std::vector<float>{2.0f});
    EXPECT_EQ(doc.snapshot_count(), 1000u);
}

TEST(PlacesWithUndo, SnapshotBytes)
{
    PlacesWithUndo doc;
    doc.save_state();
    // An empty list is one version byte and a four-byte count, all zero. The explicit length is
    // needed, as the literal alone would make an empty string.
    EXPECT_EQ(bytes_of(doc.snapshot(0)), std::string("\0\0\0\0\0", 5));
    doc.places().push_back(plain_place(1.0f));
    doc.save_state();
    EXPECT_EQ(doc.snapshot(1).size(), 246u) << "version, count and one plain place of 241 bytes";
}

TEST(PlacesWithUndo, ACountAfterTheMarkerReadsTheSame)
{
    std::list<logic::Place> places{plain_place(4.0f), plain_place(5.0f)};
    for (bool marker : {false, true}) {
        io::MemBuf buffer;
        {
            io::OStream out(&buffer);
            out.put8(0);
            // The marker goes between the version byte and the list, so both layouts have to give
            // the same two places.
            if (marker)
                out.put32(tovak::brakken::editor::kPlaceCountMarker);
            tovak::brakken::editor::write_place_list(out, places.begin(), places.end(), 2);
        }
        Document doc;
        io::IStream in(&buffer);
        EXPECT_TRUE(doc.read_doc(in));
        EXPECT_EQ(xs(doc), (std::vector<float>{4.0f, 5.0f})) << "marker " << marker;
    }
}

TEST(PlacesWithUndo, ACutSnapshotKeepsThePlacesReadBeforeTheCut)
{
    Document whole;
    whole.places() = {plain_place(1.0f), plain_place(2.0f)};
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        whole.write_doc(out);
    }
    // The second place loses its last bytes.
    io::MemBuf cut;
    {
        io::OStream out(&cut);
        // Version and count take 5 bytes and each place 241, so the full buffer has 487 bytes and
        // the cut one 477. The first place ends at byte 246; the second has 231 of its 241 bytes
        // and is left out whole.
        out.write(buffer.data(), buffer.size() - 10);
    }
    Document doc;
    io::IStream in(&cut);
    // With the exception mask cleared, running out of data does not throw, and read_doc is
    // expected to return true all the same.
    in.exceptions(0);
    EXPECT_TRUE(doc.read_doc(in));
    EXPECT_EQ(xs(doc), std::vector<float>{1.0f});
}

TEST(PlacesWithUndo, AReservedSnapshotBufferKeepsWhatWasWrittenAndGrowsOn)
{
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        out.put32(uint32_t{7});
    }
    // Reserving after the first write checks that growth carries over the bytes already there. The
    // second stream on the same buffer must then append, so 7 and 9 follow each other, low byte
    // first.
    ASSERT_TRUE(buffer.reserve(100000));
    EXPECT_GE(buffer.capacity(), 100000u);
    {
        io::OStream out(&buffer);
        out.put32(uint32_t{9});
    }
    EXPECT_EQ(bytes_of(buffer), std::string("\x07\0\0\0\x09\0\0\0", 8));
    EXPECT_TRUE(buffer.reserve(10)) << "a smaller size keeps the block";
}

} // namespace
