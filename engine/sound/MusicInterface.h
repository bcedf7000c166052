#pragma once
// Music: songs addressed by an integer song id. This base is the silent back end: every
// operation does nothing and loading fails. The library-backed back ends derive from it.
#include <string>

namespace Engine {

class MusicInterface {
public:
    MusicInterface();
    virtual ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    virtual bool LoadMusic(int songId, const std::string& fileName);
    virtual void PlayMusic(int songId, int offset = 0, bool noLoop = false);
    virtual void StopMusic(int songId);
    virtual void PauseMusic(int songId);
    virtual void ResumeMusic(int songId);
    virtual void StopAllMusic();
    virtual void UnloadMusic(int songId);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop);
    virtual void FadeOut(int songId, bool stopWhenSilent, double speed);
    virtual void FadeOutAll(bool stopWhenSilent, double speed);
    virtual void SetSongVolume(int songId, double volume);
    virtual void SetSongMaxVolume(int songId, double volume);
    virtual bool IsPlaying(int songId);
    // Volume of all music, 0.0 to 1.0.
    virtual void SetVolume(double volume);
    virtual void SetMusicAmplify(int songId, double amplification);
    // Once per update step: advances the fades.
    virtual void Update();

    // The music library is missing: the start has failed (the message has been shown).
    virtual bool StartFailed() const { return false; }
    // The volume last given to SetVolume.
    double GetVolume() const { return mVolume; }

protected:
    double mVolume = 1.0;
};

// The fade of one song, the same in every back end: the volume moves by the step once per update
// and stops at the cap or at silence.
struct SongFade {
    double mVolume = 0.0;
    double mVolumeAdd = 0.0;
    double mVolumeCap = 1.0;
    bool mStopOnFade = false;

    // One update step; true when the song went silent and is to be stopped.
    bool Step();
};

} // namespace Engine
