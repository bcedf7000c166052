// Every class a saved game may name is made again from its name.
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <typeinfo>

namespace gametest {
namespace {

// Finds each factory by name, checks that the object it creates maps back to that name, then sends
// the object through a stream and compares the types. A class added to saved games needs its name
// in this list to be covered.
TEST(FactoryNamesTest, EachSavedClassReadsBackADefaultObject)
{
    for (const char* name : {"Mission", "DynamicObj", "Plane", "StaticObj", "AnimatedObj", "CompoundObj",
             "TasksListTitles", "NecessaryObjectsTitles", "TasksListGroups", "TasksListImages", "NecessaryObjectsKeys",
             "NecessaryObjectsImages", "TasksListPairs", "NecessaryObjectsPairs", "TasksListDifferences",
             "NecessaryObjectsDifferences"}) {
        // The leading word "class" is part of the name looked up.
        const std::string full = std::string("class tovak::brakken::logic::") + name;
        SCOPED_TRACE(full);
        tovak::AbstractFactory* factory = tovak::find_factory(full.c_str());
        ASSERT_TRUE(factory);
        std::unique_ptr<tovak::io::Object> made(static_cast<tovak::io::Object*>(factory->create()));
        // Through a reference, typeid gives the type of the object itself, not of the base class.
        const tovak::io::Object& made_object = *made;
        EXPECT_STREQ(tovak::factory_name_of(typeid(made_object)), full.c_str());

        std::stringbuf buffer;
        tovak::io::OStream out(&buffer);
        out.write_object(made.get());
        ASSERT_TRUE(out.good());
        // The string buffer keeps separate read and write positions, so reading starts at the
        // first byte written.
        tovak::io::IStream in(&buffer);
        std::unique_ptr<tovak::io::Object> read(in.read_object());
        ASSERT_TRUE(read);
        EXPECT_TRUE(in.good());
        const tovak::io::Object& read_object = *read;
        EXPECT_EQ(typeid(read_object), typeid(made_object));
    }
}

} // namespace
} // namespace gametest
