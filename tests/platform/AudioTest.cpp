// The null sound output pulls from the mixer exactly as the clock moves.
#include "platform/Clock.h"
#include "platform/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

class NullAudioTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&mClock); }
    void TearDown() override { SetClock(nullptr); }

    AudioCallback Counter()
    {
        return [this](int16_t* samples, size_t frames) {
            EXPECT_LE(frames, 4096u);
            for (size_t i = 0; i < frames * 2; ++i)
                EXPECT_EQ(samples[i], 0); // handed over silent
            samples[0] = 1234; // the mixer may write all of it
            samples[frames * 2 - 1] = -1;
            mFrames += frames;
            ++mCalls;
        };
    }

    ManualClock mClock{777};
    NullAudioDevice mDevice;
    uint64_t mFrames = 0;
    int mCalls = 0;
};

TEST_F(NullAudioTest, PullsFramesAsTheClockMovesWithoutDrift)
{
    ASSERT_TRUE(mDevice.Open(Counter()));
    mDevice.Pump();
    EXPECT_EQ(mFrames, 0u);
    mClock.AdvanceMilliseconds(1000);
    mDevice.Pump();
    EXPECT_EQ(mFrames, 44100u);
    EXPECT_GT(mCalls, 1); // in chunks
    for (int i = 0; i < 1000; ++i) { // 44.1 frames per millisecond: the fractions add up exactly
        mClock.AdvanceMilliseconds(1);
        mDevice.Pump();
    }
    EXPECT_EQ(mFrames, 88200u);
    mClock.AdvanceMicroseconds(22); // less than one frame
    mDevice.Pump();
    EXPECT_EQ(mFrames, 88200u);
    mClock.AdvanceMicroseconds(1); // 23 us: now one frame
    mDevice.Pump();
    EXPECT_EQ(mFrames, 88201u);
    EXPECT_EQ(mDevice.FramesPulled(), mFrames);
}

TEST_F(NullAudioTest, PausedTimeIsNotPulledAndClosingStops)
{
    ASSERT_TRUE(mDevice.Open(Counter()));
    mClock.AdvanceMilliseconds(100);
    mDevice.SetPaused(true); // what played before the pause is pulled
    EXPECT_EQ(mFrames, 4410u);
    mClock.AdvanceMilliseconds(500);
    mDevice.Pump();
    EXPECT_EQ(mFrames, 4410u);
    mDevice.SetPaused(false);
    mClock.AdvanceMilliseconds(10);
    mDevice.Pump();
    EXPECT_EQ(mFrames, 4851u);
    mDevice.Close();
    mClock.AdvanceMilliseconds(10);
    mDevice.Pump();
    EXPECT_EQ(mFrames, 4851u);
    EXPECT_FALSE(mDevice.IsOpen());
}

TEST_F(NullAudioTest, TheCallbackMayCloseTheDeviceAndAMissingCallbackIsRefused)
{
    std::string error;
    EXPECT_FALSE(mDevice.Open(nullptr, &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(mDevice.Open([this](int16_t*, size_t frames) {
        mFrames += frames;
        mDevice.Close();
    }));
    mClock.AdvanceMilliseconds(1000);
    mDevice.Pump();
    EXPECT_EQ(mFrames, 1024u); // one chunk, then closed
}

} // namespace
} // namespace platform
