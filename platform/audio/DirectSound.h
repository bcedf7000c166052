#pragma once
// The DirectSound-shaped effect layer on our mixer: the device with its cooperative levels, the
// primary buffer with its format, static secondary buffers (PCM, 8 or 16 bits, mono or stereo),
// locks, duplicates that share the samples, play, loop, stop, position, status, volume in
// hundredths of a decibel, pan and frequency, refused with DirectSound's codes where DirectSound
// refuses. Any operation can be made to fail for tests.
#include "platform/audio/Voice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ds {

using Result = uint32_t;
using WindowHandle = const void*;

constexpr Result DS_OK = 0;
constexpr Result DSERR_ALLOCATED = 0x8878000A;
constexpr Result DSERR_CONTROLUNAVAIL = 0x8878001E;
constexpr Result DSERR_INVALIDCALL = 0x88780032;
constexpr Result DSERR_PRIOLEVELNEEDED = 0x88780046;
constexpr Result DSERR_BADFORMAT = 0x88780064;
constexpr Result DSERR_NODRIVER = 0x88780078;
constexpr Result DSERR_UNINITIALIZED = 0x887800AA;
constexpr Result DSERR_INVALIDPARAM = 0x80070057;
constexpr Result DSERR_OUTOFMEMORY = 0x8007000E;
constexpr Result DSERR_GENERIC = 0x80004005;

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// The buffer description; `size` is 20 (the first form) or 36, as the callers' structure says.
struct BufferDesc {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
};

class DirectSound;

class DirectSoundBuffer {
public:
    ~DirectSoundBuffer();
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    Result GetFormat(WaveFormat& format) const;
    // Primary buffer only, at the priority level or above.
    Result SetFormat(const WaveFormat& format);
    // Two parts as DirectSound hands them (the second one when the range wraps round).
    Result Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
        uint32_t flags);
    Result Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
    Result Play(uint32_t reserved1, uint32_t priority, uint32_t flags);
    Result Stop();
    Result GetStatus(uint32_t& status);
    Result GetCurrentPosition(uint32_t* play, uint32_t* write);
    Result SetCurrentPosition(uint32_t position);
    Result SetVolume(int32_t volume);
    Result GetVolume(int32_t& volume) const;
    Result SetPan(int32_t pan);
    Result GetPan(int32_t& pan) const;
    Result SetFrequency(uint32_t frequency);
    Result GetFrequency(uint32_t& frequency) const;

    bool IsPrimary() const { return (mFlags & DSBCAPS_PRIMARYBUFFER) != 0; }
    uint32_t Flags() const { return mFlags; }
    uint32_t Bytes() const;

private:
    friend class DirectSound;
    DirectSoundBuffer(DirectSound& owner, uint32_t flags);
    void ApplyGains();

    std::shared_ptr<audio::Mixer> mMixer;
    DirectSound* mOwner;
    uint32_t mFlags;
    WaveFormat mFormat;
    std::shared_ptr<audio::Voice> mVoice; // none for the primary buffer
    int32_t mVolume = 0;
    int32_t mPan = 0;
    uint32_t mFrequency = 0;
    int mLocks = 0;
};

class DirectSound {
public:
    ~DirectSound();
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    Result SetCooperativeLevel(WindowHandle window, uint32_t level);
    Result CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<DirectSoundBuffer>& buffer);
    Result DuplicateSoundBuffer(const DirectSoundBuffer& original, std::unique_ptr<DirectSoundBuffer>& duplicate);

    uint32_t CooperativeLevel() const { return mLevel; }
    const std::shared_ptr<audio::Mixer>& Mixer() const { return mMixer; }

private:
    friend Result DirectSoundCreate(const void* device, std::unique_ptr<DirectSound>& sound, void* outer);
    DirectSound();

    std::shared_ptr<audio::Mixer> mMixer;
    uint32_t mLevel = 0;
};

// Creates the device on the process's mixer; `device` must be null (the default device).
Result DirectSoundCreate(const void* device, std::unique_ptr<DirectSound>& sound, void* outer);

// Make the n-th call (1 = the next) of the operation `name` fail with `code`. Names are the
// method names: "DirectSoundCreate", "SetCooperativeLevel", "CreateSoundBuffer",
// "DuplicateSoundBuffer", "SetFormat", "Lock", "Unlock", "Play", "Stop", "GetStatus",
// "SetCurrentPosition", "SetVolume", "SetPan", "SetFrequency".
void InjectFault(const std::string& name, int nth, Result code);
void ClearFaults();
// How many times an operation was called since the faults were last cleared.
int CallCount(const std::string& name);

} // namespace platform::ds
