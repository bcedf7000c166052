#pragma once
// Music through the FMOD-shaped library: tracker modules, and samples (a sample song plays on the
// sample channel whose number is its song id). Samples decoded from ".ogg" files are kept in the
// sound cache as WAV files. Songs are never unloaded.
#include "engine/sound/MusicInterface.h"
#include "platform/audio/FMod.h"

#include <map>
#include <string>

namespace Engine {

struct FMOD_INSTANCE;

struct FModMusicInfo {
    platform::fmod::FMUSIC_MODULE* mHMusic = nullptr;
    platform::fmod::FSOUND_SAMPLE* mHSample = nullptr;
    SongFade mFade;
    bool mRepeats = false;
};

class FModMusicInterface : public MusicInterface {
public:
    explicit FModMusicInterface(platform::fmod::WindowHandle window);
    ~FModMusicInterface() override;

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
    bool StartFailed() const override { return mFMod == nullptr; }

    // An intro played once and a loop after it, as one sample; both must have the same frequency
    // and mode.
    virtual bool LoadMusicWithLoop(int songId, const std::string& introFile, const std::string& loopFile, bool loop);
    // `fileName` without extension: the cached WAV, else the ".ogg" file.
    virtual bool LoadMusicSample(int songId, const std::string& fileName, bool loop);

    const FModMusicInfo* FindSong(int songId) const;

private:
    FModMusicInfo* Find(int songId);
    platform::fmod::FSOUND_SAMPLE* LoadSample(const std::string& fileName);
    void ApplyVolume(int songId, const FModMusicInfo& info);
    void StopSong(int songId, const FModMusicInfo& info);

    FMOD_INSTANCE* mFMod;
    std::map<int, FModMusicInfo> mMusicMap;
    double mMasterVolume = 1.0;
    int mMaxMusicVolume = 100;
    int mMaxSampleVolume = 100;
};

} // namespace Engine
