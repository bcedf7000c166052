/*
 * Checks which path each kind of object picture is looked up under, and who keeps a picture once
 * it is loaded. The fixture fills an in-memory picture source keyed by path; ObjsDataReader turns
 * object names into those paths, and ImageCache goes through the reader for objects and shadows.
 * The recorded requests and the load count per path tell a kept picture from one fetched again.
 */
#include "CatalogueFixture.h"
#include "Core/ImageCache.h"
#include "Core/ObjsDataReader.h"

#include <gtest/gtest.h>

using tovak::brakken::core::ImageCache;
using tovak::brakken::core::ObjsDataReader;
using tovak::brakken::logic::PresentationData;

namespace {

class ObjectPicturesTest : public ::testing::Test {
protected:
    ObjectPicturesTest()
    {
        m_settings.set<std::string>("game/@contour_color", "10; 20; 30");
        m_settings.set<unsigned int>("game/@contour_width", 2u);
        // The keys have to equal the paths the reader builds, character for character: backslashes
        // inside the folder, forward slashes in what is appended to it.
        m_pictures.pictures["data\\Gui\\Objects/cup"] = coretest::picture(2, 2, 0xFF000000);
        m_pictures.pictures["data\\Gui\\Objects/Representations/Icons/cup"] = coretest::picture(1, 1);
        m_pictures.pictures["data\\Gui\\Objects/shadows/round"] = coretest::picture(1, 1);
    }

    coretest::Settings m_settings;
    coretest::MemoryPictures m_pictures;
};

TEST_F(ObjectPicturesTest, PicturesAreAskedForInTheImagesFolder)
{
    ObjsDataReader reader;
    EXPECT_TRUE(reader.get_object_image("cup", false));
    EXPECT_TRUE(reader.get_shadow_image("round", true));
    EXPECT_TRUE(reader.representation_image("cup", PresentationData::icon, true));
    // No picture is stored under Parts, but the attempt is still recorded and becomes the fourth
    // request checked below.
    EXPECT_FALSE(reader.representation_image("cup", PresentationData::part, true));
    ASSERT_EQ(m_pictures.requests.size(), 4u);
    EXPECT_EQ(m_pictures.requests[0].file, "data\\Gui\\Objects/cup");
    EXPECT_FALSE(m_pictures.requests[0].dont_cache);
    EXPECT_TRUE(m_pictures.requests[1].dont_cache);
    EXPECT_EQ(m_pictures.requests[3].file, "data\\Gui\\Objects/Representations/Parts/cup");
}

TEST_F(ObjectPicturesTest, TheOutlineIsMadeOnceAndKeptUnlessAskedNotTo)
{
    ObjsDataReader reader;
    auto first = reader.representation_image("cup", PresentationData::contour, true);
    ASSERT_TRUE(first);
    // The picture is 2 wide and the band adds 2 on either side: 2 + 2 * 2 = 6.
    EXPECT_EQ(first->GetWidth(), 6);
    // The band of width 2 in the configured colour: half opaque beside the picture.
    auto* outline = dynamic_cast<Engine::MemoryImage*>(first.get());
    ASSERT_TRUE(outline);
    // Column 2 of row 1, directly above the picture's top left pixel at (2, 2). The setting 10;
    // 20; 30 is 0A 14 1E in hex, and 7F is the alpha.
    EXPECT_EQ(outline->GetBits()[2 + 6 * 1], 0x7F0A141Eu);
    EXPECT_EQ(m_pictures.loads["data\\Gui\\Objects/cup"], 1);

    // The first outline was made with the flag true and not kept, so this call loads the cup a
    // second time. Its result then serves the next call without a load.
    auto kept = reader.representation_image("cup", PresentationData::contour, false);
    EXPECT_NE(kept, first);
    EXPECT_EQ(reader.representation_image("cup", PresentationData::contour, false), kept);
    EXPECT_EQ(m_pictures.loads["data\\Gui\\Objects/cup"], 2);
}

TEST_F(ObjectPicturesTest, APresentationWithoutAPictureHasNoOutline)
{
    ObjsDataReader reader;
    EXPECT_FALSE(reader.representation_image("lost", PresentationData::contour, false));
    EXPECT_FALSE(reader.representation_image("lost", PresentationData::contour, false));
    // A miss is not remembered for outlines: both calls look for the picture, even with the flag
    // false.
    EXPECT_EQ(m_pictures.loads["data\\Gui\\Objects/lost"], 2);
}

TEST_F(ObjectPicturesTest, TheCatalogueAsksTheReaderWhichPicturesExist)
{
    auto reader = std::make_unique<ObjsDataReader>();
    const tovak::brakken::logic::ObjsDataManager objects = reader->objects();
    EXPECT_TRUE(objects.has_representation("anything", PresentationData::contour));
    EXPECT_TRUE(objects.has_representation("cup", PresentationData::icon));
    EXPECT_FALSE(objects.has_representation("cup", PresentationData::part));
    // The catalogue object outlives the reader it asks, and must then answer false instead of
    // reaching for it.
    reader.reset();
    EXPECT_FALSE(objects.has_representation("cup", PresentationData::icon));
}

TEST_F(ObjectPicturesTest, TheCacheLoadsEachPictureOnce)
{
    ObjsDataReader reader;
    ImageCache cache;
    EXPECT_FALSE(cache.get_image("missing"));
    EXPECT_FALSE(cache.get_image("missing"));
    // The cache does remember a miss, so the second call asks for nothing.
    EXPECT_EQ(m_pictures.loads["missing"], 1);
    EXPECT_TRUE(m_pictures.requests[0].dont_cache);

    // Without a reader nothing is asked for and nothing kept.
    EXPECT_FALSE(cache.get_object_image("cup"));
    EXPECT_FALSE(cache.get_shadow_image("round"));
    // Had the empty answers above been kept, the cup and the shadow would still be missing after
    // this call.
    cache.set_objects(&reader);
    const auto cup = cache.get_object_image("cup");
    EXPECT_TRUE(cup);
    EXPECT_EQ(cache.get_object_image("cup"), cup);
    EXPECT_TRUE(cache.get_shadow_image("round"));
    EXPECT_TRUE(cache.get_shadow_image("round"));
    EXPECT_EQ(m_pictures.loads["data\\Gui\\Objects/cup"], 1);
    EXPECT_EQ(m_pictures.loads["data\\Gui\\Objects/shadows/round"], 1);
}

} // namespace
