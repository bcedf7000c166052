/*
 * Keeps the loaded sounds in numbered slots and hands out playing instances made from them. A
 * loader fills a slot through CreateSlotBuffer; GetSoundInstance then makes an instance from the
 * slot's buffer, gives it the slot's base volume and pan, and records it in a channel. The manager
 * owns the instances through raw pointers and frees them in DeleteInstance, once they report
 * themselves released or when all channels are cleared. A null mDirectSound marks the silent
 * state, which the methods that need the device test for.
 */
#include "engine/sound/DSoundManager.h"

#include "engine/sound/DSoundInstance.h"
#include "engine/sound/FModBinding.h"
#include "engine/toolbox/DirectXErrors.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace Engine {

using namespace platform::ds;

namespace {

std::string ResultName(Result result)
{
    switch (result) {
    case DSERR_OUTOFMEMORY:
        return "DSERR_OUTOFMEMORY";
    case DSERR_INVALIDPARAM:
        return "DSERR_INVALIDPARAM";
    default:
        return GetDirectXErrorText(result);
    }
}

} // namespace

DSoundManager::DSoundManager(SoundWindow window, bool useFMod) : mUseFMod(useFMod)
{
    // Done before the early returns, so that a silent manager also starts with full base volumes.
    mBaseVolumes.fill(1.0);
    if (window == nullptr)
        return;
    if (DirectSoundCreate(nullptr, mDirectSound, nullptr) != DS_OK) {
        mDirectSound.reset();
        return;
    }
    if (mUseFMod) {
        mFMod = GetFModInstance();
        if (mFMod == nullptr) {
            // Construction goes on without the library; LoadFModSample then declines, and the
            // owner learns of it through StartFailed().
            mStartFailed = true;
        } else {
            // The window and buffer size must be set before FSOUND_Init, which starts the output
            // with them.
            mFMod->FSOUND_SetHWND(window);
            mFMod->FSOUND_SetBufferSize(200);
            mFMod->FSOUND_Init(44100, 64, 2);
        }
    }
    // DirectSound lets only the priority level set the primary buffer's format. When that level is
    // refused, the normal one is taken and the primary buffer is left out.
    if (mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK) {
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
        return;
    }
    BufferDesc desc;
    desc.size = 20;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    if (mDirectSound->CreateSoundBuffer(desc, mPrimaryBuffer) == DS_OK) {
        const WaveFormat format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
        mPrimaryBuffer->SetFormat(format);
    }
}

DSoundManager::~DSoundManager()
{
    // Teardown order matters: instances go before the sounds they were made from, FMOD is closed
    // before the device is dropped, and its binding is released last because FSOUND_Close is
    // called through it.
    for (int channel = 0; channel < MaxChannels; ++channel)
        DeleteInstance(channel);
    for (auto& buffer : mSourceSounds)
        buffer.reset();
    mPrimaryBuffer.reset();
    if (mDirectSound != nullptr) {
        if (mFMod != nullptr)
            mFMod->FSOUND_Close();
        mDirectSound.reset();
        if (mFMod != nullptr)
            ReleaseFModInstance();
    }
}

bool DSoundManager::Initialized() { return mDirectSound != nullptr; }

int DSoundManager::LoadSoundByName(const std::string& fileName)
{
    // A name already held by a slot returns that slot instead of loading the file twice. The test
    // for an empty name keeps unused slots, whose names are empty, from matching.
    for (int id = 0; id < MaxSounds; ++id)
        if (mSourceFileNames[static_cast<size_t>(id)] == fileName && !fileName.empty())
            return id;
    // Searches from the top down, while GetFreeSoundId searches from 0 up, which keeps sounds
    // loaded by name away from ids chosen by number for as long as possible.
    for (int id = MaxSounds - 1; id >= 0; --id) {
        if (mSourceSounds[static_cast<size_t>(id)] == nullptr)
            return LoadSound(id, fileName) ? id : -1;
    }
    return -1;
}

// The slot's base volume and pan survive and apply to the next sound loaded there.
void DSoundManager::ReleaseSound(int soundId)
{
    if (!ValidId(soundId))
        return;
    mSourceSounds[static_cast<size_t>(soundId)].reset();
    mSourceFileNames[static_cast<size_t>(soundId)].clear();
    mSourceDataSizes[static_cast<size_t>(soundId)] = 0;
}

void DSoundManager::SetVolume(double volume)
{
    mMasterVolume = volume;
    for (DSoundInstance* instance : mPlayingSounds)
        if (instance != nullptr)
            instance->RehupVolume();
}

// Takes effect on instances handed out from now on; those already in a channel keep the value they
// were given.
bool DSoundManager::SetBaseVolume(int soundId, double volume)
{
    if (!ValidId(soundId))
        return false;
    mBaseVolumes[static_cast<size_t>(soundId)] = volume;
    return true;
}

bool DSoundManager::SetBasePan(int soundId, int pan)
{
    if (!ValidId(soundId))
        return false;
    mBasePans[static_cast<size_t>(soundId)] = pan;
    return true;
}

void DSoundManager::DeleteInstance(int channel)
{
    // The notice goes out while the instance still exists, so it must stay ahead of the delete.
    if (mPlayingSounds[static_cast<size_t>(channel)] != nullptr)
        NotifySoundInstanceDeleted(mPlayingSounds[static_cast<size_t>(channel)]);
    delete mPlayingSounds[static_cast<size_t>(channel)];
    mPlayingSounds[static_cast<size_t>(channel)] = nullptr;
}

// Returns an instance the manager still owns: callers must not delete it. Null means a bad id, an
// empty slot while the device is present, no channel to spare or a failed duplication.
SoundInstance* DSoundManager::GetSoundInstance(int soundId)
{
    if (!ValidId(soundId))
        return nullptr;

    const uint32_t now = platform::GetClock().Ticks();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // it gives 512. Released instances are swept at most once per 1000 ticks.
    if (now - mLastReleaseTick > 1000) {
        for (int channel = 0; channel < MaxChannels; ++channel) {
            DSoundInstance* instance = mPlayingSounds[static_cast<size_t>(channel)];
            if (instance != nullptr && instance->IsReleased())
                DeleteInstance(channel);
        }
        mLastReleaseTick = now;
    }
    int free = -1;
    for (int channel = 0; channel < MaxChannels && free < 0; ++channel)
        if (mPlayingSounds[static_cast<size_t>(channel)] == nullptr)
            free = channel;
    for (int channel = 0; channel < MaxChannels && free < 0; ++channel) {
        // Reached only when every channel is taken, so no null test is needed here. It reclaims
        // one released instance at once instead of waiting for the next sweep; if none is
        // released, the request is refused and nothing playing is cut off.
        if (mPlayingSounds[static_cast<size_t>(channel)]->IsReleased()) {
            DeleteInstance(channel);
            free = channel;
        }
    }
    if (free < 0)
        return nullptr;

    DirectSoundBuffer* source = mSourceSounds[static_cast<size_t>(soundId)].get();
    if (mDirectSound != nullptr && source == nullptr)
        return nullptr;
    auto* instance = new DSoundInstance(this, mDirectSound != nullptr ? source : nullptr);
    if (instance->DuplicationResult() != DS_OK) {
        // Without its own buffer the instance could only pretend to play.
        platform::DebugOutput("DSoundManager: DuplicateSoundBuffer failed for sound " + std::to_string(soundId) + ": "
            + ResultName(instance->DuplicationResult()) + "\n");
        // Deleted directly, not through DeleteInstance, because it has not been entered in a
        // channel yet.
        delete instance;
        return nullptr;
    }
    mPlayingSounds[static_cast<size_t>(free)] = instance;
    instance->SetBasePan(mBasePans[static_cast<size_t>(soundId)]);
    instance->SetBaseVolume(mBaseVolumes[static_cast<size_t>(soundId)]);
    return instance;
}

void DSoundManager::ReleaseSounds()
{
    for (auto& buffer : mSourceSounds)
        buffer.reset();
}

// Deletes instances whether or not they are still playing, so pointers obtained from
// GetSoundInstance are invalid afterwards.
void DSoundManager::ReleaseChannels()
{
    for (int channel = 0; channel < MaxChannels; ++channel)
        DeleteInstance(channel);
}

double DSoundManager::GetMasterVolume() { return platform::audio::OutputGain() / 65535.0; }

void DSoundManager::SetMasterVolume(double volume)
{
    // Values outside 0 to 1 are clamped and the fraction is cut: 0.5 becomes 32767, which reads
    // back slightly below 0.5. This is the mixer's gain, separate from SetVolume, which goes
    // through the instances.
    platform::audio::SetOutputGain(static_cast<uint32_t>(std::clamp(volume, 0.0, 1.0) * 65535.0));
}

void DSoundManager::Flush() { }

void DSoundManager::SetCooperativeWindow(SoundWindow window, bool)
{
    if (mDirectSound != nullptr)
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
}

void DSoundManager::StopAllSounds()
{
    // The auto-release flags stay, so that finished instances are still collected.
    for (DSoundInstance* instance : mPlayingSounds)
        if (instance != nullptr && instance->Buffer() != nullptr)
            instance->Buffer()->Stop();
}

// Does not reserve the slot: a second call returns the same id until a sound has been loaded
// there.
int DSoundManager::GetFreeSoundId()
{
    for (int id = 0; id < MaxSounds; ++id)
        if (mSourceSounds[static_cast<size_t>(id)] == nullptr)
            return id;
    return -1;
}

int DSoundManager::GetNumInstances() const
{
    return static_cast<int>(std::count_if(mPlayingSounds.begin(), mPlayingSounds.end(),
        [](const DSoundInstance* instance) { return instance != nullptr; }));
}

int DSoundManager::GetNumSounds()
{
    return static_cast<int>(std::count_if(
        mSourceSounds.begin(), mSourceSounds.end(), [](const auto& buffer) { return buffer != nullptr; }));
}

void DSoundManager::DropSlotBuffer(int soundId)
{
    mSourceSounds[static_cast<size_t>(soundId)].reset();
    mSourceDataSizes[static_cast<size_t>(soundId)] = 0;
}

// Needs a live mDirectSound, which LoadSound ensures before it tries any loader. The size is
// recorded only on success.
bool DSoundManager::CreateSlotBuffer(int soundId, const WaveFormat& format, uint32_t bytes)
{
    BufferDesc desc;
    desc.size = 20;
    // DirectSound fixes a buffer's abilities at creation and a duplicate shares them, so the
    // frequency, pan and volume controls that instances use must be asked for here. Global focus
    // keeps the sound audible while another window is active.
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME
        | DSBCAPS_GLOBALFOCUS;
    desc.bufferBytes = bytes;
    desc.format = &format;
    auto& slot = mSourceSounds[static_cast<size_t>(soundId)];
    if (mDirectSound->CreateSoundBuffer(desc, slot) != DS_OK) {
        slot.reset();
        return false;
    }
    mSourceDataSizes[static_cast<size_t>(soundId)] = bytes;
    return true;
}

} // namespace Engine
