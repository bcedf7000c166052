/*
 * Checks masks, which cover part of a source picture with an alpha per pixel, and the reader that
 * keeps them in the catalogue and in a file. The first tests work on a single mask: trimming,
 * expanding, painting. The later ones write masks with one reader and read them with another, with
 * damaged files and missing sources among the cases. A reader may also save when it is destroyed,
 * so the inner blocks around readers decide when the file changes.
 */
#include "Core/MaskData.h"

#include "CatalogueFixture.h"
#include "Core/ObjsDataReader.h"
#include "LogCapture.h"
#include "library/Failure.h"
#include "logic/StaticObjData.h"
#include "tests/library/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using tovak::brakken::core::MaskData;
using tovak::brakken::core::ObjsDataReader;

namespace {

// A mask over `source` whose coverage fills the crop (x, y, width, height).
boost::shared_ptr<MaskData> mask(const std::string& name, const std::string& source, int x, int y, int width,
    int height, std::vector<uint8_t> coverage)
{
    // The anchor (50, 60) and the origin (10, 20) are the same for each mask; the junction points
    // and paint positions in the tests are worked out from them.
    auto made = boost::make_shared<MaskData>(
        name, tovak::math::Vector2<float>(50.0f, 60.0f), source, tovak::math::Vector2<float>(10.0f, 20.0f));
    made->crop_x = x;
    made->crop_y = y;
    made->crop_width = static_cast<uint32_t>(width);
    made->crop_height = static_cast<uint32_t>(height);
    // The coverage is taken as given, with no check against the crop, so that tests can also build
    // masks that do not fit.
    made->coverage = std::move(coverage);
    return made;
}

class MaskDataTest : public ::testing::Test {
protected:
    MaskDataTest()
    {
        tovak::ui::app_config().refresh_values();
        // The sizes set the limits for crops: "s" is 4 x 3 and "t" is 6 x 5. A source named "gone"
        // has no picture unless a test adds one.
        m_pictures.pictures["data\\Gui\\Objects/s"] = coretest::picture(4, 3, 0xFF336699);
        m_pictures.pictures["data\\Gui\\Objects/t"] = coretest::picture(6, 5, 0xFF112233);
    }
    std::string mask_file() const { return m_folder / "data/logic/objects/mask_data.dat"; }
    std::unique_ptr<ObjsDataReader> reader()
    {
        auto made = std::make_unique<ObjsDataReader>();
        // The path leads into the test's own folder and is set before anything is read or saved,
        // so no test touches the game's mask file.
        made->set_mask_file(mask_file());
        return made;
    }

    coretest::MemoryPictures m_pictures;
    tovak::test::TestFolder m_folder;
};

TEST_F(MaskDataTest, TrimmingNoCoverageLeavesAnEmptyCropAtTheFarCorner)
{
    auto empty = mask("m", "s", 2, 3, 4, 2, std::vector<uint8_t>(8, 0));
    empty->trim();
    // With nothing covered, the crop moves past its own end: (2 + 4, 3 + 2) = (6, 5), with no
    // size. The image still exists, 0 pixels wide, so callers need not expect a null one.
    EXPECT_EQ(empty->crop_x, 6);
    EXPECT_EQ(empty->crop_y, 5);
    EXPECT_EQ(empty->crop_width, 0u);
    EXPECT_EQ(empty->crop_height, 0u);
    EXPECT_TRUE(empty->coverage.empty());
    ASSERT_TRUE(empty->image);
    EXPECT_EQ(empty->image->GetWidth(), 0);
}

TEST_F(MaskDataTest, TrimThenExpandRestoresTheWholeArea)
{
    // 4 x 3, covered at (1, 1) and (2, 2).
    const std::vector<uint8_t> whole{0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 7, 0};
    auto painted = mask("m", "s", 0, 0, 4, 3, whole);
    auto reader_ = reader();
    // Attaching also trims: the crop shrinks to the smallest box around the covered pixels, here
    // (1, 1) to (2, 2), and the coverage is repacked to rows of 2.
    ASSERT_TRUE(painted->attach(reader_->objects(), m_pictures.pictures["data\\Gui\\Objects/s"]));
    EXPECT_EQ(painted->crop_x, 1);
    EXPECT_EQ(painted->crop_y, 1);
    EXPECT_EQ(painted->crop_width, 2u);
    // Worked out, the point is 50 - (10 + 1) = 39 and 60 - (20 + 1) = 39. After expand() the crop
    // starts at (0, 0) again, which gives (40, 40).
    EXPECT_EQ(painted->crop_height, 2u);
    EXPECT_EQ(painted->coverage, (std::vector<uint8_t>{9, 0, 0, 7}));
    // The image is the crop of the source with the coverage as alpha.
    ASSERT_EQ(painted->image->GetWidth(), 2);
    const uint32_t* bits = painted->image->GetBits();
    EXPECT_EQ(bits[0] >> 24, 9u);
    EXPECT_EQ(bits[3] >> 24, 7u);
    EXPECT_EQ(bits[0] & 0xFFFFFF, bits[3] & 0xFFFFFF);
    EXPECT_NE(bits[0] & 0xFFFFFF, 0u);
    // The piece's junction point follows its crop: anchor - (origin + crop).
    EXPECT_EQ(reader_->objects().presentation("m")->m_junction_point, (tovak::math::Vector2<float>(39.0f, 39.0f)));

    painted->expand();
    EXPECT_EQ(painted->coverage, whole);
    EXPECT_EQ(painted->crop_width, 4u);
    EXPECT_EQ(reader_->objects().presentation("m")->m_junction_point, (tovak::math::Vector2<float>(40.0f, 40.0f)));
}

TEST_F(MaskDataTest, PaintingRaisesOrLowersAndRecordsTheChangedPixel)
{
    // Full coverage leaves trimming nothing to cut, so the crop stays 4 x 3 and x + 4 * y finds a
    // pixel.
    auto painted = mask("m", "s", 0, 0, 4, 3, std::vector<uint8_t>(12, 200));
    auto reader_ = reader();
    ASSERT_TRUE(painted->attach(reader_->objects(), m_pictures.pictures["data\\Gui\\Objects/s"]));
    // A reference, not a copy, so the later checks see the rectangle grow with each stroke.
    const auto& changed = reader_->objects().presentation("m")->m_changed_rect;
    // Origin (10, 20): the point (12, 21) is the area pixel (2, 1).
    painted->paint(reader_->objects(), {12, 21}, 128, MaskData::raise);
    EXPECT_EQ(painted->coverage[2 + 4 * 1], 200);
    EXPECT_TRUE(changed.empty());

    painted->paint(reader_->objects(), {12, 21}, 128, MaskData::lower);
    EXPECT_EQ(painted->coverage[2 + 4 * 1], 128);
    EXPECT_EQ(painted->image->GetBits()[2 + 4 * 1] >> 24, 128u);
    // The rectangle is left, top, right, bottom, the last two exclusive: pixel (2, 1) gives {2, 1,
    // 3, 2}.
    EXPECT_EQ(changed, (tovak::brakken::logic::PresentationData::ChangedRect{2, 1, 3, 2}));

    painted->paint(reader_->objects(), {10, 22}, 5, MaskData::lower);
    // The point (10, 22) is pixel (0, 2). Its rectangle {0, 2, 1, 3} is joined with the earlier
    // one into {0, 1, 3, 3}.
    EXPECT_EQ(changed, (tovak::brakken::logic::PresentationData::ChangedRect{0, 1, 3, 3}));

    // Outside the area, and an unknown mode, change nothing.
    const std::vector<uint8_t> before = painted->coverage;
    // x = 9 is area pixel -1 and x = 14 is pixel 4, one past the last column. The third point lies
    // inside, at (1, 1), so there only the mode stops the change.
    painted->paint(reader_->objects(), {9, 21}, 0, MaskData::lower);
    painted->paint(reader_->objects(), {14, 21}, 0, MaskData::lower);
    painted->paint(reader_->objects(), {11, 21}, 0, 2);
    EXPECT_EQ(painted->coverage, before);
}

TEST_F(MaskDataTest, MaskNamesSkipNamesTheCatalogueHolds)
{
    auto reader_ = reader();
    auto& data = reader_->objects().data();
    EXPECT_EQ(reader_->make_mask_name("chair"), "mask_chair_0");
    // A name is taken if either map holds it: the first two are found among the presentations,
    // "mask_chair_2" among the objects, and so the number moves on to 3.
    data.presentations["mask_chair_0"] = boost::make_shared<tovak::brakken::logic::PresentationData>();
    data.presentations["mask_chair_1"] = boost::make_shared<tovak::brakken::logic::PresentationData>();
    EXPECT_EQ(reader_->make_mask_name("chair"), "mask_chair_2");
    data.objects["mask_chair_2"] = boost::make_shared<tovak::brakken::logic::StaticObjData>();
    EXPECT_EQ(reader_->make_mask_name("chair"), "mask_chair_3");
}

TEST_F(MaskDataTest, OneMaskWithOneCoveredPixelMakesA163ByteFile)
{
    auto reader_ = reader();
    auto painted = mask("m", "s", 0, 0, 4, 3, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    ASSERT_TRUE(painted->attach(reader_->objects(), m_pictures.pictures["data\\Gui\\Objects/s"]));
    // attach() has cut the crop to the pixel (2, 1); this brings the whole 4 x 3 area back before
    // the mask is written.
    painted->expand();
    reader_->add_mask(painted);
    reader_->write_masks();
    // The exact size guards the stored format: a field added, dropped or widened shows here.
    EXPECT_EQ(std::filesystem::file_size(mask_file()), 163u);
}

TEST_F(MaskDataTest, ThreeMasksComeBackAttached)
{
    {
        auto writer = reader();
        writer->add_mask(mask("a", "s", 0, 0, 2, 1, {1, 2}));
        // Each edge row and column of this crop has a covered pixel, so trimming cannot shrink it
        // and the coverage must come back as it was written.
        writer->add_mask(mask("b", "t", 1, 2, 3, 2, {0, 4, 1, 5, 6, 0}));
        writer->add_mask(mask("c", "s", 3, 2, 1, 1, {255}));
        writer->write_masks();
    }
    auto read = reader();
    read->read_masks();
    ASSERT_EQ(read->masks().size(), 3u);
    const auto b = read->find_mask("b");
    ASSERT_TRUE(b);
    // The area is that of the whole source "t", 6 x 5, not of the 3 x 2 crop.
    EXPECT_EQ(b->area_width, 6);
    EXPECT_EQ(b->area_height, 5);
    EXPECT_EQ(b->crop_x, 1);
    EXPECT_EQ(b->crop_y, 2);
    EXPECT_EQ(b->crop_width, 3u);
    EXPECT_EQ(b->coverage, (std::vector<uint8_t>{0, 4, 1, 5, 6, 0}));
    EXPECT_EQ(b->anchor, (tovak::math::Vector2<float>(50.0f, 60.0f)));
    EXPECT_EQ(read->find_mask("a")->coverage, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(read->find_mask("c")->image->GetBits()[0] >> 24, 0xFFu);
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_TRUE(read->objects().obj_data_exist(name));
        EXPECT_TRUE(read->objects().presentation_exist(name));
        // The catalogue's picture of the piece is the mask's own.
        EXPECT_EQ(read->get_object_image(name, true), read->find_mask(name)->image);
    }
}

TEST_F(MaskDataTest, MasksThatDoNotFitTheirSourceAreRefusedAndTheOthersLoad)
{
    {
        auto writer = reader();
        // Each mask breaks one rule: 2 x 2 needs 4 values but has 3; 3 + 2 = 5 passes the width 4
        // of "s"; the crop starts at -1; the source does not load.
        auto counted_wrong = mask("wrong_count", "s", 0, 0, 2, 2, {1, 2, 3});
        auto outside = mask("outside", "s", 3, 0, 2, 1, {1, 1});
        auto negative = mask("negative", "s", -1, 0, 1, 1, {1});
        auto orphan = mask("orphan", "gone", 0, 0, 1, 1, {1});
        for (auto* bad : {&counted_wrong, &outside, &negative, &orphan})
            writer->add_mask(*bad);
        writer->add_mask(mask("good", "s", 0, 0, 1, 1, {1}));
        // Writing lets the bad masks through; it is the reading that refuses them.
        writer->write_masks();
    }
    // Started after the writer is gone, so the log holds only what the reading reports.
    coretest::LogCapture log;
    auto read = reader();
    read->read_masks();
    EXPECT_EQ(read->masks().size(), 1u);
    EXPECT_TRUE(read->find_mask("good"));
    for (const char* name : {"wrong_count", "outside", "negative", "orphan"}) {
        EXPECT_TRUE(log.contains("mask " + std::string(name))) << name << log.text();
        // A refused mask must leave no entry in the catalogue either.
        EXPECT_FALSE(read->objects().obj_data_exist(name)) << name;
    }
}

TEST_F(MaskDataTest, ADamagedFileFailsNamingItAndKeepsTheMasks)
{
    {
        auto writer = reader();
        writer->add_mask(mask("a", "s", 0, 0, 2, 1, {1, 2}));
        writer->write_masks();
    }
    const std::string bytes = tovak::test::read_file(mask_file());
    auto read = reader();
    read->read_masks();
    // The last 6 bytes are cut off, so the same reader meets a file that ends too early on its
    // second read.
    tovak::test::write_file(mask_file(), bytes.substr(0, bytes.size() - 6));
    try {
        read->read_masks();
        ADD_FAILURE() << "no failure";
    } catch (const tovak::io::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("mask_data.dat"), std::string::npos) << failure.what();
    }
    // The failed read must not replace the list from the first one.
    EXPECT_TRUE(read->find_mask("a"));

    std::filesystem::remove(mask_file());
    // A missing file is no failure: it counts as a file without masks and empties the list.
    read->read_masks();
    EXPECT_TRUE(read->masks().empty());
}

TEST_F(MaskDataTest, InEditorModeOnlyMasksReadWholeAreWrittenBack)
{
    coretest::Settings settings;
    // With this on, a reader saves when it is destroyed. `settings` is declared before all readers
    // and so outlives them; otherwise the value would be put back too early.
    settings.set<bool>("debug/@cheating", true);
    {
        auto writer = reader();
        // There is no file yet, but this read still counts as a whole one, and the destructor
        // saves only after such a read.
        writer->read_masks();
        writer->add_mask(mask("a", "s", 0, 0, 2, 1, {1, 2}));
        writer->add_mask(mask("orphan", "gone", 0, 0, 1, 1, {7}));
    }

    // Read with the orphan's source missing and written back: the orphan stays in the file.
    {
        auto editor = reader();
        editor->read_masks();
        // The orphan cannot be attached and is not in the list, yet the reader must carry it along
        // to its next save.
        EXPECT_FALSE(editor->find_mask("orphan"));
        editor->add_mask(mask("b", "t", 0, 0, 1, 1, {3}));
    }
    {
        auto again = reader();
        // With its source present, the orphan written by the editor loads, which shows that its
        // data survived. "b" is then removed, so the next save holds "a" and "orphan".
        m_pictures.pictures["data\\Gui\\Objects/gone"] = coretest::picture(2, 2, 0xFF000000);
        again->read_masks();
        for (const char* name : {"a", "b", "orphan"})
            EXPECT_TRUE(again->find_mask(name)) << name;
        again->remove_mask("b");
    }
    const std::string written = tovak::test::read_file(mask_file());

    // Never read (the catalogue failed before the masks): the file is left alone.
    {
        auto never = reader();
        never->add_mask(mask("c", "s", 0, 0, 1, 1, {1}));
    }
    EXPECT_EQ(tovak::test::read_file(mask_file()), written);

    // Cut short: the read fails, the damaged bytes are kept as ".bad", nothing is written back.
    const std::string cut = written.substr(0, written.size() - 6);
    tovak::test::write_file(mask_file(), cut);
    {
        auto damaged = reader();
        EXPECT_THROW(damaged->read_masks(), tovak::io::Failure);
        // The new mask would give a save something to write, so the missing file below shows that
        // no save took place.
        damaged->add_mask(mask("c", "s", 0, 0, 1, 1, {1}));
    }
    EXPECT_FALSE(std::filesystem::exists(mask_file()));
    EXPECT_EQ(tovak::test::read_file(mask_file() + ".bad"), cut);
}

TEST_F(MaskDataTest, TheReaderSavesItsMasksOnlyWhenCheating)
{
    coretest::Settings settings;
    {
        auto quiet = reader();
        quiet->add_mask(mask("a", "s", 0, 0, 1, 1, {1}));
    }
    EXPECT_FALSE(std::filesystem::exists(mask_file()));

    settings.set<bool>("debug/@cheating", true);
    {
        auto cheating = reader();
        // This read of a missing file is needed: a reader that has not read does not save.
        cheating->read_masks();
        cheating->add_mask(mask("a", "s", 0, 0, 1, 1, {1}));
    }
    EXPECT_TRUE(std::filesystem::exists(mask_file()));

    // A save that cannot be written is logged; it does not leave the destructor.
    tovak::test::write_file(m_folder / "blocker", "a file where a folder should be");
    // Declared outside the block, since the message comes from the reader's destructor at the end
    // of it.
    coretest::LogCapture log;
    {
        auto blocked = reader();
        blocked->set_mask_file(m_folder / "blocker/mask_data.dat");
        blocked->read_masks();
        blocked->add_mask(mask("a", "s", 0, 0, 1, 1, {1}));
    }
    EXPECT_TRUE(log.contains("The masks were not saved")) << log.text();
}

} // namespace
