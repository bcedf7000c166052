/*
 * Plays one voice of a sound through its own duplicate of the source buffer, so its volume, pan
 * and pitch can change apart from other voices. Volume and pan each combine a current and a base
 * setting, and every setter recomputes the result. The manager is used after construction and must
 * outlive the instance.
 */
#include "engine/sound/DSoundInstance.h"

#include "engine/sound/DSoundManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace platform::ds;

DSoundInstance::DSoundInstance(DSoundManager* manager, DirectSoundBuffer* source)
    : mSoundManager(manager), mSourceSoundBuffer(source)
{
    if (source != nullptr && manager->GetDirectSound() != nullptr) {
        mDuplicationResult = manager->GetDirectSound()->DuplicateSoundBuffer(*source, mSoundBuffer);
        if (mDuplicationResult == DS_OK)
            mSoundBuffer->GetFrequency(mDefaultFrequency);
    }
    RehupVolume();
}

DSoundInstance::~DSoundInstance() = default;

int32_t DSoundInstance::Attenuation(double masterVolume, double volume, double baseVolume)
{
    // A product of 1 gives log10(10) - 1 = 0, full volume; 0.5 gives about -605; 0 gives -2333,
    // which falls below -2000 and becomes DSBVOLUME_MIN.
    const double level = std::log10(9.0 * masterVolume * volume * baseVolume + 1.0) - 1.0;
    const auto attenuation = static_cast<int32_t>(level * 2333.0);
    return attenuation < -2000 ? DSBVOLUME_MIN : std::clamp(attenuation, DSBVOLUME_MIN, DSBVOLUME_MAX);
}

void DSoundInstance::RehupVolume()
{
    if (mSoundBuffer != nullptr)
        mSoundBuffer->SetVolume(Attenuation(mSoundManager->GetVolume(), mVolume, mBaseVolume));
}

void DSoundInstance::RehupPan()
{
    if (mSoundBuffer != nullptr)
        mSoundBuffer->SetPan(std::clamp(mPan + mBasePan, DSBPAN_LEFT, DSBPAN_RIGHT));
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    RehupPan();
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (mSoundBuffer == nullptr)
        return;
    // Always counted from the default frequency, so calls do not add up: 12 semitones turn 22050
    // into 44100.
    const double frequency = mDefaultFrequency * std::pow(1.0594630943592953, semitones);
    mSoundBuffer->SetFrequency(static_cast<uint32_t>(std::clamp(frequency, 100.0, 100000.0)));
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    RehupPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    Stop();
    mHasPlayed = true;
    // Set after Stop, which clears it.
    mAutoRelease = autoRelease;
    if (mSoundBuffer == nullptr)
        return false;
    return mSoundBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0) == DS_OK;
}

void DSoundInstance::Stop()
{
    if (mSoundBuffer != nullptr) {
        mSoundBuffer->Stop();
        mSoundBuffer->SetCurrentPosition(0);
    }
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    if (!mHasPlayed || mSoundBuffer == nullptr)
        return false;
    uint32_t status = 0;
    return mSoundBuffer->GetStatus(status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased()
{
    // Asking is what releases a finished auto-release sound, including one that had no buffer to
    // play.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume() { return mVolume; }

} // namespace Engine
