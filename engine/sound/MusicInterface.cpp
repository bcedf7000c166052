/*
 * Supplies the do-nothing defaults that a back end overrides, and the fade arithmetic for a single
 * song. Of the defaults, only SetVolume changes state, so GetVolume works without a library.
 */
#include "engine/sound/MusicInterface.h"

namespace Engine {

MusicInterface::MusicInterface() = default;
MusicInterface::~MusicInterface() = default;

bool MusicInterface::LoadMusic(int, const std::string&) { return false; }
void MusicInterface::PlayMusic(int, int, bool) { }
void MusicInterface::StopMusic(int) { }
void MusicInterface::PauseMusic(int) { }
void MusicInterface::ResumeMusic(int) { }
void MusicInterface::StopAllMusic() { }
void MusicInterface::UnloadMusic(int) { }
void MusicInterface::UnloadAllMusic() { }
void MusicInterface::PauseAllMusic() { }
void MusicInterface::ResumeAllMusic() { }
void MusicInterface::FadeIn(int, int, double, bool) { }
void MusicInterface::FadeOut(int, bool, double) { }
void MusicInterface::FadeOutAll(bool, double) { }
void MusicInterface::SetSongVolume(int, double) { }
void MusicInterface::SetSongMaxVolume(int, double) { }
bool MusicInterface::IsPlaying(int) { return false; }
void MusicInterface::SetVolume(double volume) { mVolume = volume; }
void MusicInterface::SetMusicAmplify(int, double) { }
void MusicInterface::Update() { }

// Both limits are tested strictly, so landing exactly on one does not end the fade. From 1.0 with
// a step of -0.5 the volume goes to 0.5, then 0.0, and only the third call clamps, clears the step
// and reports the stop.
bool SongFade::Step()
{
    mVolume += mVolumeAdd;
    if (mVolume > mVolumeCap) {
        mVolume = mVolumeCap;
        mVolumeAdd = 0.0;
    } else if (mVolume < 0.0) {
        mVolume = 0.0;
        mVolumeAdd = 0.0;
        return mStopOnFade;
    }
    return false;
}

} // namespace Engine
