/*
 * Checks the containment test between key sets and their stored form, both whole and cut short.
 * Sets are built from lists of names, and string buffers carry the bytes.
 */
#include "logic/KeysHolder.h"

#include "KeySets.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

#include <sstream>

using tovak::brakken::logic::KeysHolder;

namespace {

using logictest::keys;

TEST(KeysHolderTest, ContainsAllAsksForEveryKeyOfTheOther)
{
    // An empty request is met by any holder, even an empty one. The order of the names does not
    // matter, but their case does.
    struct Case {
        KeysHolder held;
        KeysHolder asked;
        bool contained;
    } cases[] = {
        {keys({}), keys({}), true},
        {keys({"a", "b"}), keys({}), true},
        {keys({"a", "b"}), keys({"a"}), true},
        {keys({"a", "b"}), keys({"b", "a"}), true},
        {keys({"a", "b"}), keys({"a", "c"}), false},
        {keys({}), keys({"a"}), false},
        {keys({"A"}), keys({"a"}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.held.contains_all(c.asked), c.contained);
}

TEST(KeysHolderTest, StoresItsKeysInOrderAndReadsThemBack)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    keys({"b", "a"}).write(out);
    // The set was filled as b, a and is stored as a, b. The letters are written as escapes because
    // a plain "a" after \x00 would be taken as another hex digit.
    const std::string expected("\x00\x02\x00\x00\x00\x01\x00\x00\x00\x61\x01\x00\x00\x00\x62", 15);
    EXPECT_EQ(buffer.str(), expected);

    tovak::io::IStream in(&buffer);
    // The old key must be gone after reading, not merged with the new ones.
    KeysHolder read = keys({"old"});
    read.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(read, keys({"a", "b"}));
}

TEST(KeysHolderTest, ACutStreamKeepsTheKeysReadBeforeIt)
{
    // Two keys announced, one stored, the second cut after its length.
    std::stringbuf buffer(std::string("\x00\x02\x00\x00\x00\x01\x00\x00\x00\x61\x05\x00\x00\x00", 14));
    tovak::io::IStream in(&buffer);
    in.exceptions(0);
    KeysHolder read;
    read.read(in);
    EXPECT_FALSE(in.good());
    EXPECT_EQ(read, keys({"a"}));
}

} // namespace
