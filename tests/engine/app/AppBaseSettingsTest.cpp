// The settings a run keeps in the settings store, and the command line the program is given.
#include "AppBaseFixture.h"
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {
namespace {

TEST_F(AppBaseTest, InProgressMarksARunningSession)
{
    platform::SettingsStore& store = platform::GetSettingsStore();
    TestApp& app = MakeApp();
    app.mRegistryKey = "Tovak\\Brakken";
    app.Init();
    EXPECT_EQ(store.GetDWord("SOFTWARE\\Tovak\\Brakken", "InProgress"), 1u);
    EXPECT_TRUE(app.mLastSessionClean);
    mApp.reset();
    EXPECT_EQ(store.GetDWord("SOFTWARE\\Tovak\\Brakken", "InProgress"), 0u);

    // A store left at 1 (the last run ended without shutting down) is noticed.
    store.SetDWord("SOFTWARE\\Tovak\\Brakken", "InProgress", 1);
    TestApp& next = MakeApp();
    next.mRegistryKey = "Tovak\\Brakken";
    next.Init();
    EXPECT_FALSE(next.mLastSessionClean);
}

class SwitchList : public TestApp {
public:
    void HandleCommandLineParam(const std::string& name, const std::string& value) override
    {
        mSwitches.push_back(name + "|" + value);
    }
    std::vector<std::string> mSwitches;
};

TEST(CommandLineTest, ArgumentsReachTheParserAsTheyWereGiven)
{
    struct Case {
        std::vector<const char*> argv;
        std::string line;
        std::vector<std::string> switches;
    };
    const Case cases[] = {
        {{"/opt/brakken/brakken", "-demofile=a b.dmo", "-screensaver"},
            "/opt/brakken/brakken \"-demofile=a b.dmo\" -screensaver", {"-demofile|a b.dmo", "-screensaver|"}},
        {{"/opt/my games/brakken", "-play"}, "\"/opt/my games/brakken\" -play", {"-play|"}},
        {{"brakken"}, "brakken", {}},
        // Quotes inside an argument cannot reach the parser: they are dropped.
        {{"brakken", "-changedir=say \"hi\""}, "brakken \"-changedir=say hi\"", {"-changedir|say hi"}},
        // UTF-8 arguments become the program's narrow text.
        {{"brakken", "-demofile=\xD0\xB4.dmo"}, "brakken -demofile=\xE4.dmo", {"-demofile|\xE4.dmo"}},
    };
    for (const Case& c : cases) {
        platform::SetProcessArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(platform::ProcessCommandLine(), c.line);
        SwitchList app;
        app.ParseCommandLine();
        EXPECT_EQ(app.mSwitches, c.switches) << c.line;
        EXPECT_TRUE(app.mCommandLineParsed);
    }
    platform::SetProcessArguments(0, nullptr);
}

} // namespace
} // namespace apptest
