// A second start reaching the first one through the name of the single-instance lock.
#include "platform/InstanceNotify.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

std::string UniqueName(const char* tag) { return std::string("NotifyTest") + tag + std::to_string(::getpid()); }

TEST(InstanceNotifyTest, SecondStartReachesTheListeningFirst)
{
    const std::string name = UniqueName("a");
    EXPECT_FALSE(platform::InstanceNotifier::Notify(name)); // nobody listens yet

    platform::InstanceNotifier first;
    ASSERT_TRUE(first.Listen(name));
    EXPECT_FALSE(first.TakeNotification());
    EXPECT_TRUE(platform::InstanceNotifier::Notify(name));
    EXPECT_TRUE(platform::InstanceNotifier::Notify(name));
    EXPECT_TRUE(first.TakeNotification()); // both taken at once
    EXPECT_FALSE(first.TakeNotification());

    // The name has one listener; another name is another program.
    platform::InstanceNotifier other;
    EXPECT_FALSE(other.Listen(name));
    EXPECT_FALSE(platform::InstanceNotifier::Notify(UniqueName("b")));

    // Stopped, the name is free again.
    first.Stop();
    EXPECT_FALSE(platform::InstanceNotifier::Notify(name));
    EXPECT_TRUE(other.Listen(name));
}

TEST(InstanceNotifyTest, LongAndCyrillicNamesWork)
{
    const std::string name = UniqueName(std::string(200, 'x').c_str()) + "\xC8\xE3\xF0\xE0";
    platform::InstanceNotifier first;
    ASSERT_TRUE(first.Listen(name));
    EXPECT_TRUE(platform::InstanceNotifier::Notify(name));
    EXPECT_TRUE(first.TakeNotification());
}

} // namespace
