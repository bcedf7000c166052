#pragma once
// A headless sound set-up for the engine's sound tests: a manual clock, a scratch folder made
// current, the application-data folder inside it, and the platform's fault tables cleared.
#include "engine/toolbox/DataFolders.h"
#include "platform/MessageBox.h"
#include "platform/audio/DirectSound.h"
#include "platform/audio/SoundLibrary.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/SoundFixtures.h"

#include <string>

namespace soundtest {

class SoundScope {
public:
    SoundScope() : mCurrent(mScratch.Path())
    {
        Engine::SetAppDataFolder(mScratch / "appdata");
        platform::ds::ClearFaults();
        platform::audio::ClearWithheld();
        platform::GetHeadlessMessageBoxSink().Clear();
    }
    ~SoundScope()
    {
        Engine::SetAppDataFolder("");
        platform::ds::ClearFaults();
        platform::audio::ClearWithheld();
        platform::GetHeadlessMessageBoxSink().Clear();
    }

    platform::ManualClock& Clock() { return mClock.Clock(); }
    const platform::test::ScratchFolder& Scratch() const { return mScratch; }
    std::string AppData(const std::string& name) const { return mScratch / ("appdata/" + name); }

private:
    ClockScope mClock;
    platform::test::ScratchFolder mScratch;
    platform::test::CurrentFolderScope mCurrent;
};

// The window handle the tests give the sound code.
inline const void* TestWindow() { return reinterpret_cast<const void*>(0x1234); }

} // namespace soundtest
