/*
 * Checks a counted list of held items: adding, using by name, using by key, and the stored form.
 * Using by key needs the catalogue, since the keys belong to an item's look and not to the entry
 * in the list. The fixture therefore ties the list to a small catalogue, and one test shows the
 * list without it.
 */
#include "logic/HeldItems.h"

#include "CatalogueFixture.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace logictest;

namespace {

class HeldItemsTest : public ::testing::Test {
protected:
    HeldItemsTest()
    {
        m_catalogue.presentation("plain").presentation("golden", "", {"gold"}).presentation("shiny", "", {"gold", "x"});
        m_catalogue.still("stone", "plain");
        m_catalogue.still("key", "golden");
        m_catalogue.still("coin", "shiny");
    }
    Catalogue m_catalogue;
    // Declared after the catalogue because it points into it: members are built in this order and
    // destroyed in reverse.
    HeldItems m_items{&m_catalogue.m_objects};
};

TEST_F(HeldItemsTest, ItemsAreCountedAndTheLastUseRemovesTheEntry)
{
    m_items.add_item("key");
    m_items.add_item("stone");
    m_items.add_item("key");
    // A repeated name raises the count of its entry in place, so "key" stays first with 2. One use
    // leaves 1, and the next removes the entry.
    EXPECT_EQ(m_items.items(), (std::vector<HeldItem>{{"key", 2}, {"stone", 1}}));
    EXPECT_TRUE(m_items.use_item("key"));
    EXPECT_TRUE(m_items.contains("key"));
    EXPECT_TRUE(m_items.use_item("key"));
    EXPECT_FALSE(m_items.contains("key"));
    EXPECT_EQ(m_items.items(), (std::vector<HeldItem>{{"stone", 1}}));
    EXPECT_FALSE(m_items.use_item("key"));
    EXPECT_FALSE(m_items.use_item("Stone"));
}

TEST_F(HeldItemsTest, AKeyIsTakenFromTheFirstItemThatCarriesIt)
{
    // The coin and the key carry "gold", the stone does not. The first use takes the only coin,
    // the second lowers "key" from 3 to 2, and "x" has gone with the coin.
    m_items.set_items({{"stone", 1}, {"coin", 1}, {"key", 3}});
    EXPECT_TRUE(m_items.has_item_with_key("gold"));
    EXPECT_FALSE(m_items.has_item_with_key("silver"));
    EXPECT_TRUE(m_items.use_item_with_key("gold"));
    EXPECT_EQ(m_items.items(), (std::vector<HeldItem>{{"stone", 1}, {"key", 3}}));
    EXPECT_TRUE(m_items.use_item_with_key("gold"));
    EXPECT_EQ(m_items.items(), (std::vector<HeldItem>{{"stone", 1}, {"key", 2}}));
    EXPECT_FALSE(m_items.use_item_with_key("x"));

    HeldItems without_catalogue;
    without_catalogue.add_item("key");
    EXPECT_FALSE(without_catalogue.has_item_with_key("gold"));
}

TEST_F(HeldItemsTest, AnItemUnknownToTheCatalogueIsPassedOverAndReported)
{
    // The unknown item stands first, so the search has to get past it to reach "key".
    m_items.set_items({{"lost", 1}, {"key", 1}});
    LogCapture log;
    EXPECT_TRUE(m_items.use_item_with_key("gold"));
    EXPECT_EQ(m_items.items(), (std::vector<HeldItem>{{"lost", 1}}));
    EXPECT_NE(log.text().find("EXPECT: lost"), std::string::npos) << log.text();
}

TEST_F(HeldItemsTest, ItemsAreStoredWithVersionBytesAndReadWhateverTheyHold)
{
    m_items.set_items({{"key", 2}});
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    m_items.write(out);
    std::string stored = buffer.str();
    // List version, count 1, item version, length 3, the name, count 2: 17 bytes. The length is
    // given because the first zero byte would otherwise end the string.
    EXPECT_EQ(stored, std::string("\x00\x01\x00\x00\x00\x00\x03\x00\x00\x00key\x02\x00\x00\x00", 17));

    // Bytes 0 and 5 are the list's and the item's version; other values there must not stop the
    // reading.
    stored[0] = 7;
    stored[5] = 1;
    std::stringbuf in_buffer(stored);
    tovak::io::IStream in(&in_buffer);
    HeldItems read;
    // Reading replaces what was held, so this entry must be gone afterwards.
    read.add_item("old");
    read.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(read.items(), (std::vector<HeldItem>{{"key", 2}}));
}

TEST_F(HeldItemsTest, DamagedItemsFailTheStream)
{
    // Version, name "k", then the count.
    const auto item = [](char count) { return std::string("\x00\x01\x00\x00\x00k", 6) + count + std::string(3, '\0'); };
    const auto items = [](char count) { return std::string(1, '\0') + count + std::string(3, '\0'); };
    // The cut case keeps 7 of an item's 10 bytes, which leaves one of the four bytes of its count.
    const std::string cases[] = {
        items(1) + item(1).substr(0, 7), // cut
        items(1) + item(0), // none of it
        items(2) + item(1) + item(1), // held twice
        std::string("\x00\xFF\xFF\xFF\x7F", 5), // more items than bytes
    };
    for (const std::string& bytes : cases) {
        std::stringbuf buffer(bytes);
        tovak::io::IStream in(&buffer);
        in.exceptions(0);
        HeldItems read;
        read.read(in);
        EXPECT_FALSE(in.good());
    }
}

} // namespace
