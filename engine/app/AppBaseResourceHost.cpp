// The application's side of the fonts' and resources' interface: each call forwards to the
// application's own service.
#include "engine/app/AppBase.h"
#include "engine/sound/DSoundManager.h"

namespace Engine {

// Passes calls from fonts and resources on to the application's own error, image and sound
// functions. The sound calls allow for a missing sound manager: loading reports failure, while
// setting volume or pan and releasing do nothing.
void AppBase::HostShowError(const std::string& text) { ShowError(text); }

SharedImageHandle AppBase::HostGetSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    return GetSharedImage(path, variant, isNew);
}

DDImage* AppBase::HostCopyImage(Image* image) { return CopyImage(image); }

bool AppBase::HostHasDisplay() { return mDDInterface != nullptr; }

ApplicationSeam* AppBase::HostImageApplication() { return this; }

// GetImage allocates the picture, so the caller takes ownership; null means the file did not load.
DDImage* AppBase::HostLoadImage(const std::string& path, bool commitBits) { return GetImage(path, commitBits); }

bool AppBase::HostUsesHardware3D() { return UsesHardware3D(); }

// Without a sound manager the answer is -1, which is not a usable id.
int AppBase::HostGetFreeSoundId() { return mSoundManager != nullptr ? mSoundManager->GetFreeSoundId() : -1; }

bool AppBase::HostLoadSound(int soundId, const std::string& path)
{
    return mSoundManager != nullptr && mSoundManager->LoadSound(soundId, path);
}

void AppBase::HostSetBaseVolume(int soundId, double volume)
{
    if (mSoundManager != nullptr)
        mSoundManager->SetBaseVolume(soundId, volume);
}

void AppBase::HostSetBasePan(int soundId, int pan)
{
    if (mSoundManager != nullptr)
        mSoundManager->SetBasePan(soundId, pan);
}

void AppBase::HostReleaseSound(int soundId)
{
    if (mSoundManager != nullptr)
        mSoundManager->ReleaseSound(soundId);
}

} // namespace Engine
