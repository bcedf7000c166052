/*
 * Plays songs by id, each held in mMusicMap as either a tracker module or a stream. LoadMusic
 * fills the map; the playback methods look the id up and do nothing when it is unknown. Levels are
 * kept in the song's SongFade and sent to the library by ApplyVolume, while a fade advances only
 * when Update is called. Without a binding LoadMusic refuses every song, so the map stays empty
 * and the methods that work through it never reach the null mBass.
 */
#include "engine/sound/BassMusicInterface.h"

#include "engine/sound/BassBinding.h"
#include "engine/sound/SoundFileReader.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cctype>

namespace Engine {

using namespace platform::bass;

namespace {

// The text after the last dot in lower case, so "Theme.OGG" gives "ogg". A name without a dot
// gives an empty string, which LoadMusic treats as a module. The lambda takes unsigned char
// because tolower is undefined for negative values.
std::string LowerExtension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

BassMusicInterface::BassMusicInterface(WindowHandle window) : mBass(GetBassInstance())
{
    if (mBass == nullptr)
        return;
    mMusicLoadFlags = mBass->mVersion2 ? 0x204 : 4;
    // Starting the library must not move the output volume the player has set.
    const uint32_t savedGain = platform::audio::OutputGain();
    if (mBass->mVersion2) {
        mBass->BASS_Init(1, 44100, 0, window, nullptr);
        mBass->BASS_SetConfig(0, 2000);
    } else {
        mBass->BASS_Init1(-1, 44100, 0, window);
    }
    platform::audio::SetOutputGain(savedGain);
    mBass->BASS_Start();
}

BassMusicInterface::~BassMusicInterface()
{
    if (mBass == nullptr)
        return;
    mBass->BASS_Stop();
    mBass->BASS_Free();
    // The entries go after BASS_Free has ended the streams, since a stream reads from memory its
    // entry owns. The binding is released last because the calls above go through its pointers.
    mMusicMap.clear();
    ReleaseBassInstance();
}

BassMusicInfo* BassMusicInterface::Find(int songId)
{
    auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

const BassMusicInfo* BassMusicInterface::FindSong(int songId) const
{
    auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

void BassMusicInterface::ApplyVolume(const BassMusicInfo& info)
{
    mBass->BASS_ChannelSetAttributes(info.GetHandle(), -1, static_cast<int>(info.mFade.mVolume * 100), -101);
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    if (mBass == nullptr)
        return false;
    SoundFileReader file(fileName);
    // Checked before the buffer is allocated. The limit of 2 GiB also keeps the size within the
    // DWORD that the module loaders take.
    if (!file.IsOpen() || file.Size() > (uint64_t{1} << 31))
        return false;
    // Shared ownership lets the copy of `info` in the map keep the same buffer, so the address
    // given to a stream stays valid after this method returns.
    auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(file.Size()));
    if (!file.Read(data->data(), data->size()))
        return false;
    file.Close();

    BassMusicInfo info;
    const std::string extension = LowerExtension(fileName);
    if (extension == "wav" || extension == "ogg" || extension == "mp3") {
        info.mHStream = mBass->BASS_StreamCreateFile(1, data->data(), 0, data->size(), 0);
        // Only a stream keeps the buffer; for a module it is freed when this method ends.
        info.mData = data;
    } else if (mBass->mVersion2) {
        info.mHMusic = mBass->BASS_MusicLoad(1, data->data(), 0, static_cast<DWORD>(data->size()), mMusicLoadFlags, 0);
    } else {
        info.mHMusic = mBass->BASS_MusicLoad1(1, data->data(), 0, static_cast<DWORD>(data->size()), mMusicLoadFlags);
    }
    if (info.GetHandle() == 0)
        return false;
    // The id is looked up only after loading, so a repeated load still needs a readable file:
    // loading id 3 again from a missing file returns false although song 3 remains playable.
    if (Find(songId) != nullptr) {
        // The song already loaded under this id stays; the new copy is not kept.
        if (info.mHStream != 0)
            mBass->BASS_StreamFree(info.mHStream);
        else
            mBass->BASS_MusicFree(info.mHMusic);
        return true;
    }
    mMusicMap[songId] = info;
    return true;
}

void BassMusicInterface::SetPosition(const BassMusicInfo& info, int offset)
{
    // Only the low 16 bits of the offset survive, under fixed upper bits: 5 gives 0xFFFF80000005,
    // and 0x10002 gives the same position as 2.
    const QWORD position
        = (static_cast<QWORD>(static_cast<uint32_t>(offset)) & 0xFFFF) | 0x80000000u | 0xFFFF00000000ull;
    mBass->BASS_ChannelSetPosition(info.mHMusic, position);
}

void BassMusicInterface::RestartModule(const BassMusicInfo& info, int offset, DWORD flags)
{
    mBass->BASS_ChannelStop(info.mHMusic);
    SetPosition(info, offset);
    mBass->BASS_ChannelSetFlags(info.mHMusic, flags);
    // Played with 0, not as a restart, so that the position set above is kept.
    mBass->BASS_ChannelPlay(info.mHMusic, 0);
}

void BassMusicInterface::StartStream(const BassMusicInfo& info, int offset, bool noLoop)
{
    mBass->BASS_ChannelSetFlags(info.mHStream, noLoop ? 0 : 4);
    mBass->BASS_ChannelPlay(info.mHStream, offset != -1);
    // The seek follows the play call because a restart would discard a position set earlier. An
    // offset of 0 needs no seek, as the restart already begins there.
    if (offset >= 1)
        mBass->BASS_ChannelSetPosition(info.mHStream, static_cast<QWORD>(offset));
}

// Modules and streams each need their own free call. The handle is dead afterwards, so callers
// must drop the entry; a stream's mData must live until this call.
void BassMusicInterface::FreeChannel(const BassMusicInfo& info)
{
    if (info.mHStream != 0)
        mBass->BASS_StreamFree(info.mHStream);
    else
        mBass->BASS_MusicFree(info.mHMusic);
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // The song starts at its cap, and any running fade is cancelled, because Update passes over a
    // song whose step is zero.
    info->mFade.mVolume = info->mFade.mVolumeCap;
    info->mFade.mVolumeAdd = 0.0;
    info->mFade.mStopOnFade = noLoop;
    ApplyVolume(*info);
    mBass->BASS_ChannelStop(info->GetHandle());
    if (info->mHMusic != 0) {
        RestartModule(*info, offset, mBass->mVersion2 ? (noLoop ? 0x8200 : 0x8204) : (noLoop ? 0 : 4));
    } else {
        StartStream(*info, offset, noLoop);
    }
}

void BassMusicInterface::StopMusic(int songId)
{
    if (BassMusicInfo* info = Find(songId)) {
        // FadeIn starts from the level it finds, so this zero lets a later fade rise from silence.
        info->mFade.mVolume = 0.0;
        mBass->BASS_ChannelStop(info->GetHandle());
    }
}

void BassMusicInterface::PauseMusic(int songId)
{
    if (BassMusicInfo* info = Find(songId))
        mBass->BASS_ChannelPause(info->GetHandle());
}

void BassMusicInterface::ResumeMusic(int songId)
{
    if (BassMusicInfo* info = Find(songId))
        mBass->BASS_ChannelPlay(info->GetHandle(), 0);
}

void BassMusicInterface::StopAllMusic()
{
    for (auto& [songId, info] : mMusicMap) {
        info.mFade.mVolume = 0.0;
        mBass->BASS_ChannelStop(info.GetHandle());
    }
}

void BassMusicInterface::UnloadMusic(int songId)
{
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    StopMusic(songId);
    FreeChannel(*info);
    // Erased last, because `info` points into the map and the calls above still need it.
    mMusicMap.erase(songId);
}

void BassMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    for (auto& [songId, info] : mMusicMap)
        FreeChannel(info);
    mMusicMap.clear();
}

void BassMusicInterface::PauseAllMusic()
{
    for (auto& [songId, info] : mMusicMap)
        if (mBass->BASS_ChannelIsActive(info.GetHandle()) == BASS_ACTIVE_PLAYING)
            mBass->BASS_ChannelPause(info.GetHandle());
}

// Stopped songs stay stopped, but a song paused on its own through PauseMusic resumes here too.
void BassMusicInterface::ResumeAllMusic()
{
    for (auto& [songId, info] : mMusicMap)
        if (mBass->BASS_ChannelIsActive(info.GetHandle()) == BASS_ACTIVE_PAUSED)
            mBass->BASS_ChannelPlay(info.GetHandle(), 0);
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    info->mFade.mVolumeAdd = speed;
    info->mFade.mStopOnFade = noLoop;
    mBass->BASS_ChannelStop(info->GetHandle());
    // Applied before playback begins, so the song does not start at a level left from earlier use.
    ApplyVolume(*info);
    if (info->mHMusic != 0) {
        // For a module -1 means a restart from the beginning, with its flags left alone; for a
        // stream it means playing without a restart.
        if (offset == -1) {
            mBass->BASS_ChannelPlay(info->mHMusic, 1);
        } else {
            RestartModule(*info, offset, mBass->mVersion2 ? (noLoop ? 0x200 : 0x204) : (noLoop ? 0 : 4));
        }
    } else {
        StartStream(*info, offset, noLoop);
    }
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenSilent, double speed)
{
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    info->mFade.mStopOnFade = stopWhenSilent;
    // A song still fading in from silence turns round; a silent one without a fade keeps still.
    if (info->mFade.mVolume != 0.0 || info->mFade.mVolumeAdd > 0.0)
        info->mFade.mVolumeAdd = -speed;
}

void BassMusicInterface::FadeOutAll(bool stopWhenSilent, double speed)
{
    for (auto& [songId, info] : mMusicMap) {
        info.mFade.mVolumeAdd = -speed;
        info.mFade.mStopOnFade = stopWhenSilent;
    }
}

void BassMusicInterface::SetSongVolume(int songId, double volume)
{
    if (BassMusicInfo* info = Find(songId)) {
        info->mFade.mVolume = volume;
        ApplyVolume(*info);
    }
}

void BassMusicInterface::SetSongMaxVolume(int songId, double volume)
{
    if (BassMusicInfo* info = Find(songId)) {
        info->mFade.mVolumeCap = volume;
        // Lowering the cap pulls the level down at once: 0.8 under a cap of 0.5 becomes 0.5.
        // Raising it leaves the level where it is.
        info->mFade.mVolume = std::min(info->mFade.mVolume, volume);
        ApplyVolume(*info);
    }
}

bool BassMusicInterface::IsPlaying(int songId)
{
    BassMusicInfo* info = Find(songId);
    return info != nullptr && mBass->BASS_ChannelIsActive(info->GetHandle()) == BASS_ACTIVE_PLAYING;
}

void BassMusicInterface::SetVolume(double volume)
{
    // The base class is told first, even when there is no library to receive the volume.
    MusicInterface::SetVolume(volume);
    if (mBass == nullptr)
        return;
    if (mBass->mVersion2) {
        const auto value = static_cast<DWORD>(volume * 100);
        mBass->BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, value);
        mBass->BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, value);
    } else if (mBass->BASS_SetGlobalVolumes != nullptr) {
        // The older call gets a share of mMaxMusicVolume: with 40, a volume of 0.5 sends 20 for
        // all three values.
        const auto value = static_cast<int>(mMaxMusicVolume * volume);
        mBass->BASS_SetGlobalVolumes(value, value, value);
    }
}

void BassMusicInterface::SetMusicAmplify(int songId, double amplification)
{
    if (BassMusicInfo* info = Find(songId))
        mBass->BASS_MusicSetAttribute(
            info->GetHandle(), BASS_MUSIC_ATTRIB_AMPLIFY, static_cast<DWORD>(amplification * 100));
}

void BassMusicInterface::Update()
{
    for (auto& [songId, info] : mMusicMap) {
        if (info.mFade.mVolumeAdd == 0.0)
            continue;
        // A true result from Step ends playback; the new level is sent in either case.
        if (info.mFade.Step())
            mBass->BASS_ChannelStop(info.GetHandle());
        ApplyVolume(info);
    }
}

} // namespace Engine
