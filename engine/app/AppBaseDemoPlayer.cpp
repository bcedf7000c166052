// The demo player: its keys, the marker list, the jump-to-time entry, the sound toggle and the
// fast-forward of the loop.
#include "engine/app/AppBase.h"
#include "engine/sound/DSoundManager.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/PlayerDialogs.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {

// The registry key of the player's own value, read and written outside the demo.
std::string PlayerKeyPath(const std::string& registryKey)
{
    // Trailing separators are stripped before the prefix goes on, so "Maker\Game\" and
    // "Maker\Game" both give "SOFTWARE\Maker\Game". An empty key would give the bare "SOFTWARE\",
    // which is why ShowJumpToTime tests mRegistryKey before it reads or writes.
    std::string key = registryKey;
    while (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    return "SOFTWARE\\" + key;
}

} // namespace

// HandleWindowMessage calls this for characters typed during a replay. The jump keys run nothing
// themselves: they leave an update number in mDemoJumpTarget, and DemoFastForward runs towards it
// in later steps. A target at or below mUpdateCount has no effect, since the player cannot go
// back.
void AppBase::DemoPlayerKey(uint32_t ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch -= 'a' - 'A';
    // The division drops the remainder: a 10 ms frame gives 100 updates a second, a 16 ms frame
    // gives 62. With 10 ms frames the key '8' therefore aims 1000 updates before the end.
    // mFrameTimeMs must not be zero.
    const int32_t updatesPerSecond = 1000 / mFrameTimeMs;
    switch (ch) {
    case '+':
        mSpeed *= 1.5;
        break;
    case '-':
        // Two thirds undoes the factor of 1.5, so one '+' followed by one '-' comes back to the
        // former speed, apart from rounding.
        mSpeed *= 2.0 / 3.0;
        break;
    case '=':
        mSpeed = 1.0;
        break;
    case '0':
        mDemoJumpTarget = mDemoTotalUpdates;
        break;
    case '4':
        mDemoJumpTarget = mDemoTotalUpdates - 120 * updatesPerSecond;
        break;
    case '5':
        mDemoJumpTarget = mDemoTotalUpdates - 90 * updatesPerSecond;
        break;
    case '6':
        mDemoJumpTarget = mDemoTotalUpdates - 60 * updatesPerSecond;
        break;
    case '7':
        mDemoJumpTarget = mDemoTotalUpdates - 30 * updatesPerSecond;
        break;
    case '8':
        mDemoJumpTarget = mDemoTotalUpdates - 10 * updatesPerSecond;
        break;
    case '9':
        mDemoJumpTarget = mDemoTotalUpdates - 5 * updatesPerSecond;
        break;
    case 'J':
        ShowJumpToTime();
        break;
    case 'L':
        ShowMarkerList();
        break;
    case 'M':
        // This flag keeps the fast-forward going whatever the jump target is.
        mDemoToEnd = true;
        break;
    case 'N':
        // A target one update ahead advances the demo by a single update. mDemoStepOnce makes
        // DemoFastForward leave the sound alone and draw straight after that update instead of
        // waiting for its once-a-second draw.
        mDemoJumpTarget = mUpdateCount + 1;
        mDemoStepOnce = true;
        break;
    case 'P':
        mPaused = !mPaused;
        // Without the restart, the time spent paused would be owed to the loop as catch-up
        // updates.
        RestartLoopClock();
        break;
    case 'S':
        ToggleSound();
        break;
    default:
        break;
    }
}

void AppBase::ToggleSound()
{
    // Music and effects are switched separately, each by its own current volume. The old value is
    // saved before the volume is set to zero, because the restoring branch has no other source for
    // it.
    if (mMusicVolume != 0.0) {
        mSavedMusicVolume = mMusicVolume;
        SetMusicVolume(0.0);
    } else {
        SetMusicVolume(mSavedMusicVolume);
    }
    if (mSfxVolume != 0.0) {
        mSavedSfxVolume = mSfxVolume;
        SetSfxVolume(0.0);
    } else {
        SetSfxVolume(mSavedSfxVolume);
    }
}

void AppBase::ShowMarkerList()
{
    // Both lists grow together, so the line number chosen in the dialogue is also the index of the
    // target. Markers already passed are left out of both.
    std::vector<std::wstring> lines;
    std::vector<int32_t> targets;
    for (const auto& [name, update] : mDemoMarkers) {
        if (update <= mUpdateCount)
            continue;
        // The time shown is what remains after the marker. With 60000 updates of 10 ms and a
        // marker at 24000, 36000 * 10 / 1000 gives 360 seconds, shown as 00:06:00. The 64-bit
        // product cannot overflow as a 32-bit one could in a long demo.
        const int64_t remaining = static_cast<int64_t>(mDemoTotalUpdates - update) * mFrameTimeMs / 1000;
        char line[320];
        std::snprintf(line, sizeof(line), "%s (%02d:%02d:%02d)", name.c_str(), static_cast<int>(remaining / 3600),
            static_cast<int>(remaining / 60 % 60), static_cast<int>(remaining % 60));
        lines.push_back(platform::Cp1251ToWide(line));
        targets.push_back(update);
    }
    BeginPopup();
    const int chosen = platform::GetPlayerDialogs().ChooseLine(L"Marker List", lines);
    EndPopup();
    // A negative index means no line was chosen. The marker is compared with the update count once
    // more because the dialogue has run since the list was built.
    if (chosen >= 0 && static_cast<size_t>(chosen) < targets.size()
        && targets[static_cast<size_t>(chosen)] > mUpdateCount)
        mDemoJumpTarget = targets[static_cast<size_t>(chosen)];
}

void AppBase::ShowJumpToTime()
{
    platform::SettingsStore& store = platform::GetSettingsStore();
    const std::string keyPath = PlayerKeyPath(mRegistryKey);
    std::string initial;
    if (!mRegistryKey.empty()) {
        const std::optional<std::string> stored = store.GetString(keyPath, "DemoJumpTime");
        if (stored)
            initial = stored->substr(0, 1000);
    }
    BeginPopup();
    const std::optional<std::wstring> entered
        = platform::GetPlayerDialogs().EnterLine(L"Jump To Time", platform::Cp1251ToWide(initial));
    EndPopup();
    // Without an entry, both the stored text and the jump target stay as they were.
    if (!entered)
        return;
    const std::string text = platform::WideToCp1251(entered->substr(0, 500));
    if (!mRegistryKey.empty())
        store.SetString(keyPath, "DemoJumpTime", text);
    int64_t seconds = 0;
    size_t start = 0;
    // The comparison admits start == text.size(), so an empty last field still counts: "5:" is
    // read as 5 minutes and 0 seconds. After the last field start is size + 1, which ends the
    // loop.
    while (start <= text.size()) {
        size_t colon = text.find(':', start);
        if (colon == std::string::npos)
            colon = text.size();
        // Each further field multiplies what came before by 60: "1:02:30" goes 1, 62, 3750. A
        // field without leading digits counts as 0.
        seconds = seconds * 60 + std::atoi(text.substr(start, colon - start).c_str());
        start = colon + 1;
    }
    // The entry is time remaining, as in the marker list. That list rounds down, so one second is
    // added to land at or before the moment meant: "1:30" with 10 ms frames aims 9100 updates
    // before the end, not 9000.
    mDemoJumpTarget = static_cast<int32_t>(mDemoTotalUpdates - (seconds + 1) * 1000 / mFrameTimeMs);
}

// Returns true when it has used up this step, in which case ProcessTiming skips its normal timing,
// and false when there is nothing to skip.
bool AppBase::DemoFastForward(double updFrac)
{
    const auto wanted = [this] { return mPlaying && (mUpdateCount < mDemoJumpTarget || mDemoToEnd); };
    if (!wanted()) {
        // The first call after the target is reached ends the muting. Sounds are stopped before
        // the unmute, so those started during the skipped stretch do not suddenly become audible.
        if (mFastForwardMuted) {
            mFastForwardMuted = false;
            if (mSoundManager != nullptr)
                mSoundManager->StopAllSounds();
            Unmute(true);
        }
        return false;
    }
    if (!mFastForwardMuted && !mDemoStepOnce) {
        mFastForwardMuted = true;
        Mute(true);
    }
    platform::Clock& clock = platform::GetClock();
    while (wanted() && !mShutdown) {
        RestartLoopClock();
        // Messages due now go first: an update waits for them.
        PlayDemoMessages();
        const int32_t before = mUpdateCount;
        if (TryUpdate()) {
            // ProcessTiming passes 1.0 during a replay, because refresh pacing is off then, so
            // this adds nothing and normally one update runs per pass.
            mUpdateAccumulator += updFrac - 1.0;
            ProcessSafeDeleteList();
            while (mUpdateAccumulator >= 1.0) {
                PlayDemoMessages();
                if (!TryUpdate())
                    break;
                ProcessSafeDeleteList();
                mUpdateAccumulator -= 1.0;
            }
            UpdateFraction(static_cast<float>(updFrac));
            ProcessSafeDeleteList();
        }
        if (mUpdateCount == before)
            return true; // a demo message is due first: the next step plays it
        const uint32_t now = clock.Ticks();
        // The picture is refreshed about once a second, and returning lets the next step pump the
        // window. The unsigned difference stays right when the tick counter wraps.
        if (now - mFastForwardTimer >= 1000 || mDemoStepOnce) {
            mDemoStepOnce = false;
            mFastForwardTimer = now;
            DrawChanged();
            return true;
        }
    }
    return true;
}

} // namespace Engine
