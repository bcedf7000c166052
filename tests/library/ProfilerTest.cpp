#include "library/Profiler.h"

#include "library/ProfileRun.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Stopwatch.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdlib.h>

namespace {

using tovak::Profiler;
using tovak::ProfileTimeMeasure;
using tovak::Stopwatch;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test starts from an empty tree, with ticks of one microsecond from a clock that moves
// only when told to, so the profiler's own cost is zero and the report is exact.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&mClock);
        Stopwatch::use_tick_source(Stopwatch::TickSource::performance_counter);
        ASSERT_TRUE(Profiler::discard_all());
    }
    void TearDown() override
    {
        Profiler::discard_all();
        Stopwatch::use_tick_source(Stopwatch::TickSource::automatic);
        platform::SetClock(nullptr);
    }
    void run_ms(uint64_t ms) { mClock.AdvanceMilliseconds(ms); }

    platform::ManualClock mClock;
};

TEST_F(ProfilerTest, ReportMatchesGoldenFile)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brakken-profiler-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string path = (folder / "profile.log").string();
    {
        ProfileTimeMeasure main("Main");
        run_ms(100);
        for (int frame = 0; frame < 3; ++frame) {
            ProfileTimeMeasure update("Game::update()");
            run_ms(200);
            ProfileTimeMeasure draw("GameDesktop::Impl_::draw()");
            run_ms(50);
        }
        {
            ProfileTimeMeasure tiny("Tiny"); // 1 ms of about 1.5 s: below the 1 percent threshold
            run_ms(1);
        }
        {
            ProfileTimeMeasure hidden("Hidden");
            ProfileTimeMeasure lighting("Lighting::draw", false, true); // shown whatever its share
            run_ms(2);
        }
        {
            ProfileTimeMeasure loading("LoadingScreen::on_calculate()", true); // directly under "all"
            run_ms(300);
        }
        run_ms(47);
        // Written while "Main" is open: its time so far is counted and it goes on running.
        ASSERT_TRUE(Profiler::write_report(1.0f, path));
    }
    const std::string golden = read_file(BRAKKEN_TEST_DATA "/profiler/profile.log");
    EXPECT_EQ(read_file(path), golden);
    std::filesystem::remove_all(folder);
}

TEST_F(ProfilerTest, ThresholdZeroWritesEverySectionAndTheEstimateScopes)
{
    {
        ProfileTimeMeasure main("Main");
        run_ms(10);
    }
    // The dummy scopes that estimate the profiler's cost sit under the first section opened.
    EXPECT_EQ(Profiler::report_text(0.0f),
        "Time lost on profile: 0\n"
        "all: 100.00%[100.00]. time: 0.01\n"
        "  Main: 100.00%[0.00]. time: 0.01. n: 1. average: 10.00\n"
        "    one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00\n");
}

TEST_F(ProfilerTest, OpenScopesCountUpToEachReportAndGoOn)
{
    ProfileTimeMeasure main("Main");
    run_ms(20);
    Profiler::report_text(50.0f);
    EXPECT_EQ(Profiler::root().find("Main")->m_time, 20000);
    run_ms(30);
    EXPECT_EQ(Profiler::report_text(50.0f),
        "Time lost on profile: 0\n"
        "all: 100.00%[100.00]. time: 0.05\n"
        "  Main: 100.00%[0.00]. time: 0.05. n: 1. average: 50.00\n");
}

// A counter that moves one tick at every reading, so that the profiler's own cost is not zero.
class TickingClock final : public platform::Clock {
public:
    uint32_t Ticks() override { return static_cast<uint32_t>(mNow / 1000); }
    uint32_t MultimediaTime() override { return Ticks(); }
    int64_t PerformanceCounter() override { return ++mNow; }
    int64_t PerformanceFrequency() override { return 1000000; }
    void Sleep(uint32_t ms) override { mNow += int64_t{ms} * 1000; }
    int64_t mNow = 0;
};

TEST_F(ProfilerTest, ASecondReportDoesNotTakeTheCostOffTwice)
{
    TickingClock clock;
    platform::SetClock(&clock);
    Stopwatch::use_tick_source(Stopwatch::TickSource::performance_counter);
    {
        ProfileTimeMeasure main("Main");
        for (int i = 0; i < 10; ++i)
            ProfileTimeMeasure step("Step");
        Profiler::report_text(0.0f);
        const tovak::ProfileSection& section = *Profiler::root().find("Main");
        const int64_t time = section.m_time;
        const int64_t reported = section.m_report_time;
        EXPECT_GT(section.m_subtree_overhead, 0);
        Profiler::report_text(0.0f);
        EXPECT_GE(section.m_time, time);
        EXPECT_GE(section.m_report_time, reported);
    }
    platform::SetClock(&mClock);
}

TEST_F(ProfilerTest, AScopeReadsTheCounterTwiceAndTheEstimateTakesItsWholeCostOff)
{
    // A scope opened for every object of a level in every frame costs one reading where its
    // measure starts and one where it ends; the estimate, measured on the first scope, books
    // exactly that cost against the scopes, so the enclosing section keeps only its own time.
    TickingClock clock;
    platform::SetClock(&clock);
    Stopwatch::use_tick_source(Stopwatch::TickSource::performance_counter);
    {
        ProfileTimeMeasure main("Main");
        const int64_t before = clock.mNow;
        for (int i = 0; i < 10; ++i)
            ProfileTimeMeasure step("Step");
        EXPECT_EQ(clock.mNow - before, 20);
    }
    Profiler::report_text(0.0f);
    const tovak::ProfileSection& main = *Profiler::root().find("Main");
    const tovak::ProfileSection& step = *main.find("Step");
    EXPECT_EQ(step.m_count, 10u);
    EXPECT_EQ(step.m_time, 10) << "one tick from each scope's first reading to its second";
    EXPECT_EQ(step.m_overhead, 20);
    EXPECT_EQ(main.m_time, 21);
    EXPECT_EQ(main.m_report_time, 1) << "its closing reading";
    platform::SetClock(&mClock);
}

TEST_F(ProfilerTest, ResetClearsCountsAndRestartsOpenScopes)
{
    ProfileTimeMeasure main("Main");
    {
        ProfileTimeMeasure step("Step");
        run_ms(5);
    }
    run_ms(5);
    Profiler::reset();
    run_ms(4);
    // "Step" has no calls since the reset: its line has no ". n:" part.
    EXPECT_EQ(Profiler::report_text(0.0f),
        "Time lost on profile: 0\n"
        "all: 100.00%[100.00]. time: 0.00\n"
        "  Main: 100.00%[0.00]. time: 0.00. n: 1. average: 4.00\n"
        "    Step: 0.00%. time: 0.00\n"
        "    one_profile_time_measure: 0.00%. time: 0.00\n");
}

// Calls joined to a run make the report scopes of their own would: a scope opened within a call
// nests in it, one opened between calls and a call of another section do not.
TEST_F(ProfilerTest, CallsJoinedToARunReportAsScopesOfTheirOwn)
{
    const auto frame = [this](bool with_run) {
        ProfileTimeMeasure main("Main");
        std::optional<tovak::ProfileRun> run;
        if (with_run)
            run.emplace();
        for (int i = 0; i < 3; ++i) {
            {
                ProfileTimeMeasure call("ObjRenderer::update", ProfileTimeMeasure::JoinRun{});
                run_ms(1);
                if (i == 1) {
                    ProfileTimeMeasure inner("ImageCache::get");
                    run_ms(2);
                }
            }
            if (i == 1) {
                ProfileTimeMeasure between("Effect::update");
                run_ms(4);
            }
        }
        {
            ProfileTimeMeasure call("Ghost::update", ProfileTimeMeasure::JoinRun{});
            run_ms(1);
        }
        {
            ProfileTimeMeasure call("ObjRenderer::update", ProfileTimeMeasure::JoinRun{});
            run_ms(1);
        }
        if (run)
            run->end();
        ProfileTimeMeasure after("Lighting::draw");
        run_ms(8);
    };
    frame(false);
    const std::string own_scopes = Profiler::report_text(0.0f);
    ASSERT_TRUE(Profiler::discard_all());
    frame(true);
    EXPECT_EQ(Profiler::report_text(0.0f), own_scopes);
    const tovak::ProfileSection* update = Profiler::root().find("Main")->find("ObjRenderer::update");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->m_count, 4u);
    EXPECT_EQ(update->m_time, 6000);
}

TEST_F(ProfilerTest, EqualNamesFromDifferentTextsShareOneSection)
{
    const std::string first = "Lighting::draw";
    const std::string second = "Lighting::draw";
    ASSERT_NE(first.c_str(), second.c_str());
    {
        ProfileTimeMeasure a(first.c_str());
    }
    {
        ProfileTimeMeasure b(second.c_str());
    }
    EXPECT_EQ(Profiler::root().m_children.size(), 1u);
    EXPECT_EQ(Profiler::root().find("Lighting::draw")->m_count, 2u);
}

TEST_F(ProfilerTest, ATextWrittenOverWithAnotherNameOpensThatName)
{
    // One buffer holding one name after another, as a scope named from a reused string would be.
    char name[32] = "Lighting::draw";
    ProfileTimeMeasure main("Main");
    for (int round = 0; round < 2; ++round) {
        std::strcpy(name, "Lighting::draw");
        {
            ProfileTimeMeasure a(name);
            run_ms(1);
        }
        std::strcpy(name, "ObjRenderer::draw");
        {
            ProfileTimeMeasure b(name);
            run_ms(2);
        }
    }
    const tovak::ProfileSection* outer = Profiler::root().find("Main");
    ASSERT_NE(outer, nullptr);
    const tovak::ProfileSection* lighting = outer->find("Lighting::draw");
    const tovak::ProfileSection* object = outer->find("ObjRenderer::draw");
    ASSERT_NE(lighting, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(lighting->m_count, 2u);
    EXPECT_EQ(object->m_count, 2u);
    EXPECT_EQ(lighting->m_time, 2000);
    EXPECT_EQ(object->m_time, 4000);
}

TEST_F(ProfilerTest, DiscardIsRefusedWhileAScopeIsOpen)
{
    ProfileTimeMeasure main("Main");
    EXPECT_FALSE(Profiler::discard_all());
}

} // namespace
