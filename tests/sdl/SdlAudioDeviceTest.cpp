// The SDL sound output opens in the background once it is needed: the program goes on at once,
// and what it asks of the device meanwhile (pause, lock, close) holds when the device comes up.
#include "platform/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

// The device pulls sound outside the test's own thread, so the shared count is atomic. Each test
// keeps its device as a local, which is gone before the fixture whose counter the callback uses.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    AudioCallback Counter()
    {
        return [this](int16_t*, size_t count) { mFrames += count; };
    }
    // Waits (generously) until the device has asked for sound.
    bool PulledWithin(std::chrono::milliseconds limit)
    {
        // Returns at the first frames counted; the limit is spent in full only on failure.
        for (auto waited = 0ms; waited < limit && mFrames.load() == 0; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        return mFrames.load() > 0;
    }

    std::atomic<uint64_t> mFrames{0};
};

TEST_F(SdlAudioDeviceTest, APauseAskedWhileOpeningHoldsOnceTheDeviceIsUp)
{
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(Counter()));
    device.SetPaused(true);
    // No Needed() comes before this: waiting for the opening is enough to have it tried.
    ASSERT_TRUE(device.WaitUntilOpened()) << device.OpenError();
    EXPECT_TRUE(device.IsPaused());
    // Time in which an unpaused device would have pulled.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(mFrames.load(), 0u);

    device.SetPaused(false);
    EXPECT_TRUE(PulledWithin(10s));
    EXPECT_GT(device.FramesPulled(), 0u);
}

TEST_F(SdlAudioDeviceTest, NothingIsOpenedUntilTheDeviceIsNeeded)
{
    SdlAudioDevice device;
    // Success here means only that the callback was accepted; the device itself is still closed.
    ASSERT_TRUE(device.Open(Counter()));
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(mFrames.load(), 0u);

    device.Needed();
    EXPECT_TRUE(PulledWithin(10s));
    device.Needed(); // once is enough
    EXPECT_TRUE(device.IsOpen());
}

TEST_F(SdlAudioDeviceTest, ALockTakenWhileOpeningKeepsTheCallbackOutUntilUnlocked)
{
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(Counter()));
    device.Needed();
    // Taken without waiting for the opening, so the lock must also hold for a device that comes up
    // later.
    device.Lock();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(mFrames.load(), 0u);
    device.Unlock();
    EXPECT_TRUE(PulledWithin(10s));
    EXPECT_TRUE(device.IsOpen());
}

TEST_F(SdlAudioDeviceTest, ClosingRightAfterOpeningWaitsForTheOpeningAndStopsThePulls)
{
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(Counter()));
    device.Needed();
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    // Pulls before Close() are allowed, so the count may be above 0; it just must not grow any
    // more.
    const uint64_t after = mFrames.load();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(mFrames.load(), after);
}

TEST_F(SdlAudioDeviceTest, WithoutADriverTheDeviceStaysClosedAndSaysWhy)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because changing the environment may invalidate the pointer that getenv gave.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioDevice device;
    // Still succeeds, since the driver is not tried until the opening; the failure shows in the
    // wait below.
    EXPECT_TRUE(device.Open(Counter()));
    EXPECT_FALSE(device.WaitUntilOpened());
    EXPECT_NE(device.OpenError().find("audio output: "), std::string::npos) << device.OpenError();
    device.Close();
    // A variable that was not set is removed again, as an empty one would not be the same.
    if (before != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    std::string error;
    // A missing callback is refused at once, unlike a missing driver, and the reason goes to the
    // caller's string. The device closed above is used again for this.
    EXPECT_FALSE(device.Open(nullptr, &error));
    EXPECT_EQ(error, "audio output: no mixer callback given");
}

} // namespace
} // namespace platform::sdl
