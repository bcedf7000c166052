#pragma once
// The sound-effect manager over the DirectSound-shaped layer: 256 slots, each with its buffer,
// file name, length, base volume and base pan, and at most 32 instances playing at a time.
// Without a window it loads nothing and hands out silent instances.
#include "engine/sound/SoundManager.h"
#include "platform/audio/DirectSound.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class DSoundInstance;
struct FMOD_INSTANCE;

class DSoundManager : public SoundManager {
public:
    static constexpr int MaxSounds = 256;
    static constexpr int MaxChannels = 32;

    // `window` null: sound is switched off. `useFMod`: the FMOD-shaped library is started too
    // (for the music and for MP3 effects).
    DSoundManager(SoundWindow window, bool useFMod);
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Initialized() override;
    int LoadSoundByName(const std::string& fileName) override;
    bool LoadSound(int soundId, const std::string& fileName) override;
    void ReleaseSound(int soundId) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(int soundId, double volume) override;
    bool SetBasePan(int soundId, int pan) override;
    SoundInstance* GetSoundInstance(int soundId) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    // The mixer's output gain, in 65535 steps.
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override;
    void SetCooperativeWindow(SoundWindow window, bool windowed) override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The FMOD-shaped library was asked for and is missing: the start has failed.
    bool StartFailed() const { return mStartFailed; }
    double GetVolume() const { return mMasterVolume; }
    // Instances the manager holds now (playing, or released and not yet collected).
    int GetNumInstances() const;
    platform::ds::DirectSound* GetDirectSound() const { return mDirectSound.get(); }
    const std::string& GetSoundName(int soundId) const { return mSourceFileNames[static_cast<size_t>(soundId)]; }
    uint32_t GetSoundLength(int soundId) const { return mSourceDataSizes[static_cast<size_t>(soundId)]; }
    platform::ds::DirectSoundBuffer* GetSoundBuffer(int soundId) const
    {
        return mSourceSounds[static_cast<size_t>(soundId)].get();
    }

    // The byte the cache writer combines the sound data with.
    static constexpr uint8_t CacheKey = 0x5A;
    // A disk file's last-write time as a FILETIME; 0 when it cannot be opened for reading.
    static uint64_t GetFileWriteTime(const std::string& fileName);

protected:
    bool LoadWAVFile(int soundId, const std::string& fileName);
    bool LoadOGGFile(int soundId, const std::string& fileName);
    bool LoadAUFile(int soundId, const std::string& fileName);
    bool LoadFModSample(int soundId, const std::string& fileName);
    bool WriteWAV(int soundId, const std::string& cacheName, const std::string& sourceName);

private:
    static bool ValidId(int soundId) { return soundId >= 0 && soundId < MaxSounds; }
    // A static buffer of `bytes` bytes in the slot; false (and no buffer) when refused.
    bool CreateSlotBuffer(int soundId, const platform::ds::WaveFormat& format, uint32_t bytes);
    // Drops a buffer that could not be filled; the slot keeps its name.
    void DropSlotBuffer(int soundId);
    void DeleteInstance(int channel);

    std::array<std::unique_ptr<platform::ds::DirectSoundBuffer>, MaxSounds> mSourceSounds;
    std::array<std::string, MaxSounds> mSourceFileNames;
    std::unique_ptr<platform::ds::DirectSoundBuffer> mPrimaryBuffer;
    std::array<uint32_t, MaxSounds> mSourceDataSizes{};
    std::array<double, MaxSounds> mBaseVolumes{};
    std::array<int, MaxSounds> mBasePans{};
    std::array<DSoundInstance*, MaxChannels> mPlayingSounds{};
    double mMasterVolume = 1.0;
    uint32_t mLastReleaseTick = 0;
    std::unique_ptr<platform::ds::DirectSound> mDirectSound;
    bool mUseFMod;
    FMOD_INSTANCE* mFMod = nullptr;
    bool mStartFailed = false;
};

} // namespace Engine
