#pragma once
// Music through the BASS-shaped library: wav, ogg and mp3 files play as streams, every other
// file as a tracker module, each read whole through the file layer.
#include "engine/sound/MusicInterface.h"
#include "platform/audio/Bass.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct BASS_INSTANCE;

struct BassMusicInfo {
    platform::bass::HMUSIC mHMusic = 0;
    platform::bass::HSTREAM mHStream = 0;
    SongFade mFade;
    // A stream plays from this memory for its whole life.
    std::shared_ptr<std::vector<uint8_t>> mData;

    platform::bass::DWORD GetHandle() const { return mHMusic != 0 ? mHMusic : mHStream; }
};

class BassMusicInterface : public MusicInterface {
public:
    explicit BassMusicInterface(platform::bass::WindowHandle window);
    ~BassMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenSilent, double speed) override;
    void FadeOutAll(bool stopWhenSilent, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    void SetSongMaxVolume(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void SetMusicAmplify(int songId, double amplification) override;
    void Update() override;
    bool StartFailed() const override { return mBass == nullptr; }

    const BassMusicInfo* FindSong(int songId) const;

private:
    BassMusicInfo* Find(int songId);
    void ApplyVolume(const BassMusicInfo& info);
    void SetPosition(const BassMusicInfo& info, int offset);
    // A module stopped, put at `offset` and played again with `flags`.
    void RestartModule(const BassMusicInfo& info, int offset, platform::bass::DWORD flags);
    // A stream played (from the start unless `offset` is -1, then at `offset` bytes when above 0).
    void StartStream(const BassMusicInfo& info, int offset, bool noLoop);
    void FreeChannel(const BassMusicInfo& info);

    BASS_INSTANCE* mBass;
    std::map<int, BassMusicInfo> mMusicMap;
    int mMaxMusicVolume = 40;
    platform::bass::DWORD mMusicLoadFlags = 0;
};

} // namespace Engine
