#pragma once
// Music playback. This base is the silent back end: every operation does nothing or answers
// false. The library-backed interfaces derive from it.

#include <string>

namespace Engine {

class MusicInterface {
public:
    MusicInterface();
    virtual ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // Volume of all music, 0.0 to 1.0.
    virtual void SetVolume(double volume);
    // Once per update step: advances fades.
    virtual void Update();
    virtual void StopAllMusic();
    virtual bool LoadMusic(int songId, const std::string& fileName);
    virtual bool PlayMusic(int songId, int offset = 0, bool noLoop = false);
    virtual bool StopMusic(int songId);
    virtual bool IsPlaying(int songId);

    double GetVolume() const { return mVolume; }

protected:
    double mVolume = 1.0;
};

} // namespace Engine
