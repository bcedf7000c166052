// Every way of writing a watched value takes a revision no write took before, so a reader that
// noted one can trust an unchanged revision; reading takes none.
#include "logic/Watched.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

using tovak::brakken::logic::Watched;

TEST(WatchedTest, EveryWriteTakesANewRevisionAndReadsTakeNone)
{
    Watched<std::string> name;
    EXPECT_EQ(name.revision(), 0u) << "never written";
    std::set<uint64_t> seen{name.revision()};
    const auto taken_anew = [&seen](const Watched<std::string>& value) { return seen.insert(value.revision()).second; };

    name = std::string("cup");
    EXPECT_TRUE(taken_anew(name)) << "assigned a value";
    name = std::string("cup");
    EXPECT_TRUE(taken_anew(name)) << "assigned the same value";
    name.edit() += "board";
    EXPECT_TRUE(taken_anew(name)) << "edited in place";
    Watched<std::string> other(std::string("plate"));
    EXPECT_TRUE(taken_anew(other)) << "made from a value";
    name = other;
    EXPECT_TRUE(taken_anew(name)) << "assigned another watched value";
    EXPECT_NE(name.revision(), other.revision());
    const Watched<std::string> copy(name);
    EXPECT_TRUE(taken_anew(copy)) << "made as a copy";

    const uint64_t before = name.revision();
    std::ostringstream text;
    text << name << " " << name->size() << " " << (*name).front();
    EXPECT_TRUE(name == "plate" && name == other && name.get() == "plate");
    EXPECT_EQ(text.str(), "plate 5 p");
    EXPECT_EQ(name.revision(), before) << "reads take no revision";
}

} // namespace
