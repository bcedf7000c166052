#pragma once
// A sound effect instance on its own duplicate of the slot's buffer (sharing the samples).
// Without a buffer it is silent: it plays nothing and answers as stopped.
#include "engine/sound/SoundInstance.h"
#include "platform/audio/DirectSound.h"

#include <cstdint>
#include <memory>

namespace Engine {

class DSoundManager;

class DSoundInstance : public SoundInstance {
public:
    // Made only by the manager. `source` null: a silent instance.
    DSoundInstance(DSoundManager* manager, platform::ds::DirectSoundBuffer* source);
    ~DSoundInstance() override;
    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // The buffer's volume for these fractions, in hundredths of a decibel.
    static int32_t Attenuation(double masterVolume, double volume, double baseVolume);
    // The result of duplicating the source buffer (DS_OK for a silent instance).
    platform::ds::Result DuplicationResult() const { return mDuplicationResult; }
    platform::ds::DirectSoundBuffer* Buffer() const { return mSoundBuffer.get(); }
    void RehupVolume();

private:
    void RehupPan();

    DSoundManager* mSoundManager;
    // The loaded sound this instance duplicated; kept for what the manager's records show.
    [[maybe_unused]] platform::ds::DirectSoundBuffer* mSourceSoundBuffer;
    std::unique_ptr<platform::ds::DirectSoundBuffer> mSoundBuffer;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    uint32_t mDefaultFrequency = 44100;
    platform::ds::Result mDuplicationResult = platform::ds::DS_OK;
};

} // namespace Engine
