// The entry points of the BASS- and FMOD-shaped libraries under the names they are exported by.
#include "platform/audio/SoundLibraryTables.h"

#include "platform/audio/Bass.h"
#include "platform/audio/FMod.h"

#include <string>

namespace platform::audio {
namespace {

// Gives functions of different signatures one pointer type, so that they fit in one table. Whoever
// looks an entry up must cast it back to the function's real type before calling it; a call
// through plain EntryPoint would not match its parameters.
template <typename Function>
EntryPoint Entry(Function* function)
{
    return reinterpret_cast<EntryPoint>(function);
}

} // namespace

// The version 2 table, and the source from which version 1 is derived. FindEntryPoint scans it
// from the front and takes the first match, so the order is free but a second entry of the same
// name would never be reached.
const LibraryTable& BassTable()
{
    using namespace platform::bass;
    // Names listed with `none` can still be found: looking up "BASS_GetInfo" gives the address of
    // BASS_NotAvailable, while a name that is not listed gives null. A program that only checks
    // its pointers for null therefore sees these as present.
    const EntryPoint none = Entry(&BASS_NotAvailable);
    // Built on the first call and kept until the program ends, so the pointer to it in each
    // SoundLibrary handle stays valid.
    static const LibraryTable table{{
        {"BASS_GetVersion", Entry(&BASS_GetVersion)},
        {"BASS_Init", Entry(&BASS_Init)},
        {"BASS_Free", Entry(&BASS_Free)},
        {"BASS_Stop", Entry(&BASS_Stop)},
        {"BASS_Start", Entry(&BASS_Start)},
        {"BASS_SetGlobalVolumes", Entry(&BASS_SetGlobalVolumes)},
        {"BASS_SetVolume", Entry(&BASS_SetVolume)},
        {"BASS_GetVolume", Entry(&BASS_GetVolume)},
        {"BASS_GetInfo", none},
        {"BASS_SetConfig", Entry(&BASS_SetConfig)},
        {"BASS_GetConfig", Entry(&BASS_GetConfig)},
        {"BASS_ChannelStop", Entry(&BASS_ChannelStop)},
        {"BASS_ChannelPlay", Entry(&BASS_ChannelPlay)},
        {"BASS_ChannelPause", Entry(&BASS_ChannelPause)},
        {"BASS_ChannelSetAttributes", Entry(&BASS_ChannelSetAttributes)},
        {"BASS_ChannelGetAttributes", Entry(&BASS_ChannelGetAttributes)},
        {"BASS_ChannelSetPosition", Entry(&BASS_ChannelSetPosition)},
        {"BASS_ChannelGetPosition", Entry(&BASS_ChannelGetPosition)},
        {"BASS_ChannelSetFlags", Entry(&BASS_ChannelSetFlags)},
        {"BASS_ChannelIsActive", Entry(&BASS_ChannelIsActive)},
        {"BASS_ChannelSlideAttributes", none},
        {"BASS_ChannelIsSliding", none},
        {"BASS_ChannelGetLevel", none},
        {"BASS_ChannelSetFX", none},
        {"BASS_ChannelRemoveFX", none},
        {"BASS_ChannelGetLength", Entry(&BASS_ChannelGetLength)},
        {"BASS_ChannelGetData", none},
        {"BASS_ChannelPreBuf", none},
        {"BASS_ChannelSetSync", none},
        {"BASS_ChannelRemoveSync", none},
        {"BASS_MusicLoad", Entry(&BASS_MusicLoad)},
        {"BASS_MusicFree", Entry(&BASS_MusicFree)},
        {"BASS_StreamCreateFile", Entry(&BASS_StreamCreateFile)},
        {"BASS_StreamFree", Entry(&BASS_StreamFree)},
        {"BASS_FXSetParameters", none},
        {"BASS_FXGetParameters", none},
        {"BASS_MusicGetAttribute", Entry(&BASS_MusicGetAttribute)},
        {"BASS_MusicSetAttribute", Entry(&BASS_MusicSetAttribute)},
        {"BASS_MusicGetOrders", none},
        {"BASS_MusicGetOrderPosition", none},
        {"BASS_PluginLoad", none},
        {"BASS_SampleLoad", none},
        {"BASS_SampleFree", none},
        {"BASS_SampleSetInfo", none},
        {"BASS_SampleGetInfo", none},
        {"BASS_SampleGetChannel", none},
        {"BASS_SampleStop", none},
        {"BASS_ErrorGetCode", Entry(&BASS_ErrorGetCode)},
    }};
    return table;
}

// Copies the version 2 table with changes, so an entry added there shows up here too unless it is
// excluded below. Of the 48 entries five are dropped and two get another function, which leaves
// 43.
const LibraryTable& BassTableVersion1()
{
    // The lambda runs once, on the first call, and builds the version 2 table on the way if nobody
    // has asked for it yet.
    static const LibraryTable table = [] {
        LibraryTable version1;
        for (const LibraryEntry& entry : BassTable().entries) {
            // A std::string, because == between two char pointers would compare addresses and not
            // text.
            const std::string name = entry.name;
            // Left out instead of listed as `none`, so a lookup gives null and the program can
            // tell that the library is older. This matters for BASS_PluginLoad and
            // BASS_ChannelPreBuf too, which version 2 lists with `none`.
            if (name == "BASS_SetConfig" || name == "BASS_GetConfig" || name == "BASS_PluginLoad"
                || name == "BASS_ChannelGetLength" || name == "BASS_ChannelPreBuf")
                continue;
            // Same exported name, but another function behind it. Copying entry.name copies just
            // the pointer, which stays good because it points to a string literal.
            if (name == "BASS_Init")
                version1.entries.push_back({entry.name, Entry(&bass::v1::BASS_Init)});
            else if (name == "BASS_MusicLoad")
                version1.entries.push_back({entry.name, Entry(&bass::v1::BASS_MusicLoad)});
            else
                version1.entries.push_back(entry);
        }
        return version1;
    }();
    return table;
}

// The names carry the Win32 stdcall decoration: a leading underscore, then @ and the size of the
// arguments in bytes. "_FSOUND_Init@12" stands for three 4-byte arguments. The lookup compares
// whole names, so "FSOUND_Init" finds nothing.
const LibraryTable& FModTable()
{
    using namespace platform::fmod;
    // Used for the three FSOUND_Stream entries: they resolve to a non-null address, all to the
    // same function.
    const EntryPoint none = Entry(&FSOUND_NotAvailable);
    static const LibraryTable table{{
        {"_FSOUND_SetBufferSize@4", Entry(&FSOUND_SetBufferSize)},
        {"_FSOUND_SetHWND@4", Entry(&FSOUND_SetHWND)},
        {"_FSOUND_Init@12", Entry(&FSOUND_Init)},
        {"_FSOUND_Close@0", Entry(&FSOUND_Close)},
        {"_FSOUND_Sample_Load@16", Entry(&FSOUND_Sample_Load)},
        {"_FSOUND_Sample_Alloc@28", Entry(&FSOUND_Sample_Alloc)},
        {"_FSOUND_Sample_Free@4", Entry(&FSOUND_Sample_Free)},
        {"_FSOUND_Sample_Lock@28", Entry(&FSOUND_Sample_Lock)},
        {"_FSOUND_Sample_Unlock@20", Entry(&FSOUND_Sample_Unlock)},
        {"_FSOUND_Sample_SetLoopPoints@12", Entry(&FSOUND_Sample_SetLoopPoints)},
        {"_FSOUND_Sample_GetLength@4", Entry(&FSOUND_Sample_GetLength)},
        {"_FSOUND_Sample_GetDefaults@20", Entry(&FSOUND_Sample_GetDefaults)},
        {"_FSOUND_Sample_GetMode@4", Entry(&FSOUND_Sample_GetMode)},
        {"_FSOUND_PlaySound@8", Entry(&FSOUND_PlaySound)},
        {"_FSOUND_StopSound@4", Entry(&FSOUND_StopSound)},
        {"_FSOUND_SetVolume@8", Entry(&FSOUND_SetVolume)},
        {"_FSOUND_SetPaused@8", Entry(&FSOUND_SetPaused)},
        {"_FSOUND_SetLoopMode@8", Entry(&FSOUND_SetLoopMode)},
        {"_FSOUND_IsPlaying@4", Entry(&FSOUND_IsPlaying)},
        {"_FSOUND_Stream_OpenFile@12", none},
        {"_FSOUND_Stream_Close@4", none},
        {"_FSOUND_Stream_Play@8", none},
        {"_FMUSIC_LoadSong@4", Entry(&FMUSIC_LoadSong)},
        {"_FMUSIC_PlaySong@4", Entry(&FMUSIC_PlaySong)},
        {"_FMUSIC_StopSong@4", Entry(&FMUSIC_StopSong)},
        {"_FMUSIC_SetLooping@8", Entry(&FMUSIC_SetLooping)},
        {"_FMUSIC_SetOrder@8", Entry(&FMUSIC_SetOrder)},
        {"_FMUSIC_SetPaused@8", Entry(&FMUSIC_SetPaused)},
        {"_FMUSIC_SetMasterVolume@8", Entry(&FMUSIC_SetMasterVolume)},
        {"_FMUSIC_IsPlaying@4", Entry(&FMUSIC_IsPlaying)},
    }};
    return table;
}

} // namespace platform::audio
