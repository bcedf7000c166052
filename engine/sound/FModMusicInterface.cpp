/*
 * Plays songs through the counted FMOD binding, either as tracker modules or as samples. The load
 * methods store an entry per song id in the map with one of the two handles set, and later calls
 * branch on whether the module handle is null. Entries are added only while the binding exists, so
 * a song found in the map implies that the library can be called. The fade calls mostly just
 * record a step; Update has to run regularly to move the volumes and pass them to the library.
 */
#include "engine/sound/FModMusicInterface.h"

#include "engine/sound/FModBinding.h"
#include "engine/sound/SoundFormats.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/DirectoryTree.h"
#include "engine/toolbox/PathHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cstring>

namespace Engine {

using namespace platform::fmod;

namespace {

// A missing flag means the larger form: no flags give 16-bit stereo, 2 * 2 = 4 bytes, and both
// flags give 1.
int BytesPerFrame(unsigned mode) { return ((mode & FSOUND_8BITS) != 0 ? 1 : 2) * ((mode & FSOUND_MONO) != 0 ? 1 : 2); }

} // namespace

FModMusicInterface::FModMusicInterface(WindowHandle) : mFMod(GetFModInstance()) { }

FModMusicInterface::~FModMusicInterface()
{
    mMusicMap.clear();
    // Only a binding that was obtained is given back, because the release lowers a count shared
    // with other users.
    if (mFMod != nullptr)
        ReleaseFModInstance();
}

// Looks up without inserting, so an unknown id gives null and the callers do nothing, instead of
// working on an empty entry.
FModMusicInfo* FModMusicInterface::Find(int songId)
{
    auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

const FModMusicInfo* FModMusicInterface::FindSong(int songId) const
{
    auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

// The factors multiply and the cast drops the fraction: with a maximum of 100, master 0.5 and fade
// 0.25, the library gets 12.
void FModMusicInterface::ApplyVolume(int songId, const FModMusicInfo& info)
{
    if (info.mHMusic != nullptr)
        mFMod->FMUSIC_SetMasterVolume(
            info.mHMusic, static_cast<int>(mMaxMusicVolume * mMasterVolume * info.mFade.mVolume));
    else
        mFMod->FSOUND_SetVolume(songId, static_cast<int>(mMaxSampleVolume * mMasterVolume * info.mFade.mVolume));
}

void FModMusicInterface::StopSong(int songId, const FModMusicInfo& info)
{
    if (info.mHMusic != nullptr)
        mFMod->FMUSIC_StopSong(info.mHMusic);
    else
        mFMod->FSOUND_StopSound(songId);
}

// The name goes to the library as given, with no extension added and no cache. Loading under a
// used id replaces its entry, and the new fade starts at silence.
bool FModMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    if (mFMod == nullptr)
        return false;
    FMUSIC_MODULE* module = mFMod->FMUSIC_LoadSong(fileName.c_str());
    if (module == nullptr)
        return false;
    FModMusicInfo info;
    info.mHMusic = module;
    mMusicMap[songId] = info;
    return true;
}

// Callers must have checked the binding first. After a cache miss the decoded sample is also
// written out as a WAV for later loads; if it cannot be locked, that copy is skipped and the
// sample is still returned.
FSOUND_SAMPLE* FModMusicInterface::LoadSample(const std::string& fileName)
{
    const std::string cacheName = GetAppDataFolder() + "cached\\" + GetFileNamePart(fileName, true) + ".wav";
    CreateDirectories(GetDirectoryPart(cacheName));
    if (FSOUND_SAMPLE* cached = mFMod->FSOUND_Sample_Load(-1, cacheName.c_str(), 0, 0))
        return cached;
    FSOUND_SAMPLE* sample = mFMod->FSOUND_Sample_Load(-1, (fileName + ".ogg").c_str(), 0, 0);
    if (sample == nullptr)
        return nullptr;

    const unsigned mode = mFMod->FSOUND_Sample_GetMode(sample);
    int frequency = 0;
    mFMod->FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    const int channels = (mode & FSOUND_MONO) != 0 ? 1 : 2;
    const int bits = (mode & FSOUND_8BITS) != 0 ? 8 : 16;
    // The lock counts in bytes but the sample length is in frames: 1000 frames of 16-bit stereo
    // make 4000 bytes.
    const uint32_t length = mFMod->FSOUND_Sample_GetLength(sample) * static_cast<uint32_t>(BytesPerFrame(mode));
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (mFMod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(length), &part1, &part2, &length1, &length2)) {
        std::string out;
        // The header takes 44 bytes: 12 up to "WAVE", 24 for the format chunk and 8 to open the
        // data chunk. The RIFF size leaves out its own first 8 bytes, hence the 36 below: 4000
        // data bytes give 4036.
        out.reserve(44 + length1);
        out += "RIFF";
        AppendLittle32(out, length1 + 36);
        out += "WAVEfmt ";
        AppendLittle32(out, 16);
        AppendLittle16(out, 1);
        AppendLittle16(out, static_cast<uint32_t>(channels));
        AppendLittle32(out, static_cast<uint32_t>(frequency));
        // At 44100 Hz in 16-bit stereo this is 44100 * 2 * 16 / 8 = 176400 bytes per second; the
        // next field is 4 bytes per frame.
        AppendLittle32(out, static_cast<uint32_t>(frequency * channels * bits / 8));
        AppendLittle16(out, static_cast<uint32_t>(channels * bits / 8));
        AppendLittle16(out, static_cast<uint32_t>(bits));
        out += "data";
        AppendLittle32(out, length1);
        out.append(static_cast<const char*>(part1), length1);
        platform::WriteFileAtomically(platform::MapPath(cacheName), out);
        mFMod->FSOUND_Sample_Unlock(sample, part1, part2, length1, length2);
    }
    return sample;
}

bool FModMusicInterface::LoadMusicSample(int songId, const std::string& fileName, bool loop)
{
    if (mFMod == nullptr)
        return false;
    FSOUND_SAMPLE* sample = LoadSample(fileName);
    if (sample == nullptr)
        return false;
    FModMusicInfo info;
    info.mHSample = sample;
    info.mRepeats = loop;
    mMusicMap[songId] = info;
    return true;
}

// Copies both halves into a newly allocated sample, so the song needs one channel and no switch at
// the seam. The map is touched only after the copy succeeded; a failure leaves an earlier entry of
// that id as it was.
bool FModMusicInterface::LoadMusicWithLoop(
    int songId, const std::string& introFile, const std::string& loopFile, bool loop)
{
    if (mFMod == nullptr)
        return false;
    FSOUND_SAMPLE* intro = LoadSample(introFile);
    FSOUND_SAMPLE* repeat = LoadSample(loopFile);
    int introFrequency = 0, loopFrequency = 0;
    if (intro != nullptr)
        mFMod->FSOUND_Sample_GetDefaults(intro, &introFrequency, nullptr, nullptr, nullptr);
    if (repeat != nullptr)
        mFMod->FSOUND_Sample_GetDefaults(repeat, &loopFrequency, nullptr, nullptr, nullptr);
    const unsigned mode = intro != nullptr ? mFMod->FSOUND_Sample_GetMode(intro) : 0;
    // The null tests must come first: they end the condition before the mode of a missing loop
    // sample is asked for.
    if (intro == nullptr || repeat == nullptr || introFrequency != loopFrequency
        || mode != mFMod->FSOUND_Sample_GetMode(repeat)) {
        // Neither half is kept for anything else.
        if (intro != nullptr)
            mFMod->FSOUND_Sample_Free(intro);
        if (repeat != nullptr)
            mFMod->FSOUND_Sample_Free(repeat);
        return false;
    }
    const unsigned introLength = mFMod->FSOUND_Sample_GetLength(intro);
    const unsigned loopLength = mFMod->FSOUND_Sample_GetLength(repeat);
    FSOUND_SAMPLE* joined = mFMod->FSOUND_Sample_Alloc(
        -1, static_cast<int>(introLength + loopLength), mode | 2, introFrequency, 255, 128, 0);
    bool copied = joined != nullptr;
    const int frameBytes = BytesPerFrame(mode);
    // Offset and length are in frames and become bytes here. The source is unlocked even when the
    // target could not be locked, and the smaller of the two locked lengths bounds the copy.
    auto copy = [&](FSOUND_SAMPLE* from, unsigned offset, unsigned frames) {
        void* source = nullptr;
        void* source2 = nullptr;
        void* target = nullptr;
        void* target2 = nullptr;
        unsigned sourceLength = 0, sourceLength2 = 0, targetLength = 0, targetLength2 = 0;
        const int bytes = static_cast<int>(frames) * frameBytes;
        if (!mFMod->FSOUND_Sample_Lock(from, 0, bytes, &source, &source2, &sourceLength, &sourceLength2))
            return false;
        const bool locked = mFMod->FSOUND_Sample_Lock(joined, static_cast<int>(offset) * frameBytes, bytes, &target,
                                &target2, &targetLength, &targetLength2)
            != 0;
        if (locked) {
            std::memcpy(target, source, std::min(sourceLength, targetLength));
            mFMod->FSOUND_Sample_Unlock(joined, target, target2, targetLength, targetLength2);
        }
        mFMod->FSOUND_Sample_Unlock(from, source, source2, sourceLength, sourceLength2);
        return locked;
    };
    // The loop goes right behind the intro: after an intro of 1000 frames in 16-bit stereo it
    // starts at byte 4000. The chain stops at the first failure, so a null joined sample is never
    // locked.
    copied = copied && copy(intro, 0, introLength) && copy(repeat, introLength, loopLength);
    // The halves are released on success and failure alike, since the joined sample holds its own
    // copy of the data.
    mFMod->FSOUND_Sample_Free(intro);
    mFMod->FSOUND_Sample_Free(repeat);
    if (!copied) {
        if (joined != nullptr)
            mFMod->FSOUND_Sample_Free(joined);
        return false;
    }
    mFMod->FSOUND_Sample_SetLoopPoints(joined, static_cast<int>(introLength), static_cast<int>(loopLength));
    FModMusicInfo info;
    info.mHSample = joined;
    info.mRepeats = loop;
    mMusicMap[songId] = info;
    return true;
}

// Cancels a running fade and starts at the cap. For a sample song the offset and noLoop are
// ignored; whether it repeats was fixed at load time.
void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    FModMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    info->mFade.mVolume = info->mFade.mVolumeCap;
    info->mFade.mVolumeAdd = 0.0;
    if (info->mHMusic != nullptr) {
        ApplyVolume(songId, *info);
        mFMod->FMUSIC_SetLooping(info->mHMusic, noLoop ? 1 : 2);
        mFMod->FMUSIC_PlaySong(info->mHMusic);
        mFMod->FMUSIC_SetOrder(info->mHMusic, offset);
    } else {
        mFMod->FSOUND_PlaySound(songId, info->mHSample);
        mFMod->FSOUND_SetLoopMode(songId, info->mRepeats ? 2 : 1);
        ApplyVolume(songId, *info);
    }
}

// Zeroing the volume makes a later FadeIn start from silence; PlayMusic sets it back to the cap.
void FModMusicInterface::StopMusic(int songId)
{
    if (FModMusicInfo* info = Find(songId)) {
        info->mFade.mVolume = 0.0;
        StopSong(songId, *info);
    }
}

// The fade is not paused with the song: Update goes on moving the volume, so a resumed song may be
// louder or quieter than before.
void FModMusicInterface::PauseMusic(int songId)
{
    if (FModMusicInfo* info = Find(songId)) {
        if (info->mHMusic != nullptr)
            mFMod->FMUSIC_SetPaused(info->mHMusic, 1);
        else
            mFMod->FSOUND_SetPaused(songId, 1);
    }
}

void FModMusicInterface::ResumeMusic(int songId)
{
    if (FModMusicInfo* info = Find(songId)) {
        if (info->mHMusic != nullptr)
            mFMod->FMUSIC_SetPaused(info->mHMusic, 0);
        else
            mFMod->FSOUND_SetPaused(songId, 0);
    }
}

void FModMusicInterface::StopAllMusic()
{
    for (auto& [songId, info] : mMusicMap) {
        info.mFade.mVolume = 0.0;
        StopSong(songId, info);
    }
}

void FModMusicInterface::UnloadMusic(int) { }
void FModMusicInterface::UnloadAllMusic() { }
void FModMusicInterface::PauseAllMusic() { }
void FModMusicInterface::ResumeAllMusic() { }
void FModMusicInterface::SetSongMaxVolume(int, double) { }
void FModMusicInterface::SetMusicAmplify(int, double) { }

// Starts from the song's current volume, so a song caught halfway through a fade-out turns around
// without a jump. One that is already playing is not restarted.
void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    FModMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    info->mFade.mVolumeAdd = speed;
    if (info->mHMusic != nullptr) {
        ApplyVolume(songId, *info);
        mFMod->FMUSIC_SetLooping(info->mHMusic, noLoop ? 1 : 2);
        if (!mFMod->FMUSIC_IsPlaying(info->mHMusic))
            mFMod->FMUSIC_PlaySong(info->mHMusic);
        // An offset of -1 keeps a module at its present position.
        if (offset != -1)
            mFMod->FMUSIC_SetOrder(info->mHMusic, offset);
    } else {
        if (!mFMod->FSOUND_IsPlaying(songId)) {
            mFMod->FSOUND_PlaySound(songId, info->mHSample);
            mFMod->FSOUND_SetLoopMode(songId, info->mRepeats ? 2 : 1);
        }
        ApplyVolume(songId, *info);
    }
}

// Only records the step; the volume changes, and the song may stop, in later Update calls. A speed
// of 0 halts a running fade, because Update skips songs whose step is 0.
void FModMusicInterface::FadeOut(int songId, bool stopWhenSilent, double speed)
{
    if (FModMusicInfo* info = Find(songId)) {
        info->mFade.mVolumeAdd = -speed;
        info->mFade.mStopOnFade = stopWhenSilent;
    }
}

void FModMusicInterface::FadeOutAll(bool stopWhenSilent, double speed)
{
    for (auto& [songId, info] : mMusicMap) {
        info.mFade.mVolumeAdd = -speed;
        info.mFade.mStopOnFade = stopWhenSilent;
    }
}

// Leaves the fade step alone, so a running fade carries on from the new volume.
void FModMusicInterface::SetSongVolume(int songId, double volume)
{
    if (FModMusicInfo* info = Find(songId)) {
        info->mFade.mVolume = volume;
        ApplyVolume(songId, *info);
    }
}

bool FModMusicInterface::IsPlaying(int songId)
{
    FModMusicInfo* info = Find(songId);
    return info != nullptr && info->mHMusic != nullptr && mFMod->FMUSIC_IsPlaying(info->mHMusic) != 0;
}

// The base class keeps the value for GetVolume, while the member set here scales the songs; both
// must change together.
void FModMusicInterface::SetVolume(double volume)
{
    MusicInterface::SetVolume(volume);
    mMasterVolume = volume;
    for (auto& [songId, info] : mMusicMap)
        ApplyVolume(songId, info);
}

void FModMusicInterface::Update()
{
    for (auto& [songId, info] : mMusicMap) {
        if (info.mFade.mVolumeAdd == 0.0)
            continue;
        if (info.mFade.Step())
            StopSong(songId, info);
        // Also needed on the last step: Step has clamped the volume and cleared the increment, so
        // the next update would skip this song and the final value would never reach the library.
        ApplyVolume(songId, info);
    }
}

} // namespace Engine
