/*
 * Connects the program to fmod.dll at run time by looking up each function by its exported name
 * and storing it in a shared FMOD_INSTANCE. GetFModInstance acquires the binding, with BindAllFMod
 * filling the table, and ReleaseFModInstance gives it back. Callers then reach the library through
 * the table's pointers, so these are usable only between the two calls.
 */
#include "engine/sound/FModBinding.h"

#include "engine/sound/SharedBinding.h"

#include <string>

namespace Engine {
namespace {

SharedBinding<FMOD_INSTANCE> gFMod;

// Pointer is deduced from the slot, and the cast is unchecked: the slot's declared signature and
// calling convention must match the export. On failure a message names the missing function and
// the slot is left untouched.
template <typename Pointer>
bool Bind(FMOD_INSTANCE& binding, Pointer& slot, const char* exportedName)
{
    platform::audio::EntryPoint entry = platform::audio::FindEntryPoint(binding.mModule, exportedName);
    if (entry == nullptr) {
        std::string message = "\"";
        message += exportedName;
        message += "\" function not found in fmod.dll";
        ShowBindingFailure(message);
        return false;
    }
    slot = reinterpret_cast<Pointer>(entry);
    return true;
}

// The number after @ is the byte count of the arguments under the stdcall convention: FSOUND_Init
// takes three 4-byte values, hence @12. The && chain stops at the first missing function, so one
// message at most appears and the later slots stay unbound.
bool BindAllFMod(FMOD_INSTANCE& b)
{
    return Bind(b, b.FSOUND_SetBufferSize, "_FSOUND_SetBufferSize@4") && Bind(b, b.FSOUND_SetHWND, "_FSOUND_SetHWND@4")
        && Bind(b, b.FSOUND_Init, "_FSOUND_Init@12") && Bind(b, b.FSOUND_Close, "_FSOUND_Close@0")
        && Bind(b, b.FSOUND_Sample_Load, "_FSOUND_Sample_Load@16")
        && Bind(b, b.FSOUND_Sample_Alloc, "_FSOUND_Sample_Alloc@28")
        && Bind(b, b.FSOUND_Sample_Free, "_FSOUND_Sample_Free@4")
        && Bind(b, b.FSOUND_Sample_Lock, "_FSOUND_Sample_Lock@28")
        && Bind(b, b.FSOUND_Sample_Unlock, "_FSOUND_Sample_Unlock@20")
        && Bind(b, b.FSOUND_Sample_SetLoopPoints, "_FSOUND_Sample_SetLoopPoints@12")
        && Bind(b, b.FSOUND_Sample_GetLength, "_FSOUND_Sample_GetLength@4")
        && Bind(b, b.FSOUND_Sample_GetDefaults, "_FSOUND_Sample_GetDefaults@20")
        && Bind(b, b.FSOUND_Sample_GetMode, "_FSOUND_Sample_GetMode@4")
        && Bind(b, b.FSOUND_PlaySound, "_FSOUND_PlaySound@8") && Bind(b, b.FSOUND_StopSound, "_FSOUND_StopSound@4")
        && Bind(b, b.FSOUND_SetVolume, "_FSOUND_SetVolume@8") && Bind(b, b.FSOUND_SetPaused, "_FSOUND_SetPaused@8")
        && Bind(b, b.FSOUND_SetLoopMode, "_FSOUND_SetLoopMode@8") && Bind(b, b.FSOUND_IsPlaying, "_FSOUND_IsPlaying@4")
        && Bind(b, b.FSOUND_Stream_OpenFile, "_FSOUND_Stream_OpenFile@12")
        && Bind(b, b.FSOUND_Stream_Close, "_FSOUND_Stream_Close@4")
        && Bind(b, b.FSOUND_Stream_Play, "_FSOUND_Stream_Play@8") && Bind(b, b.FMUSIC_LoadSong, "_FMUSIC_LoadSong@4")
        && Bind(b, b.FMUSIC_PlaySong, "_FMUSIC_PlaySong@4") && Bind(b, b.FMUSIC_StopSong, "_FMUSIC_StopSong@4")
        && Bind(b, b.FMUSIC_SetLooping, "_FMUSIC_SetLooping@8") && Bind(b, b.FMUSIC_SetOrder, "_FMUSIC_SetOrder@8")
        && Bind(b, b.FMUSIC_SetPaused, "_FMUSIC_SetPaused@8")
        && Bind(b, b.FMUSIC_SetMasterVolume, "_FMUSIC_SetMasterVolume@8")
        && Bind(b, b.FMUSIC_IsPlaying, "_FMUSIC_IsPlaying@4");
}

} // namespace

// DSoundManager treats a null result as a failed start, and matches a successful call with one
// ReleaseFModInstance in its destructor.
FMOD_INSTANCE* GetFModInstance() { return gFMod.Acquire("fmod.dll", "Can't find fmod.dll.", BindAllFMod); }

void ReleaseFModInstance() { gFMod.Release(); }

} // namespace Engine
