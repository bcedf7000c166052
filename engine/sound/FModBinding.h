#pragma once
// The FMOD-shaped library reached through one shared, counted binding: the first user loads
// "fmod.dll" and looks every entry point up by its exported name; the last one to let go frees it.
// A missing library or entry point is shown in a message box; the binding then does not exist,
// and its user reports a failed start (the library never ends the process).
#include "platform/audio/FMod.h"
#include "platform/audio/SoundLibrary.h"

namespace Engine {

struct FMOD_INSTANCE {
    const platform::audio::SoundLibrary* mModule = nullptr;
    decltype(&platform::fmod::FSOUND_SetBufferSize) FSOUND_SetBufferSize = nullptr;
    decltype(&platform::fmod::FSOUND_SetHWND) FSOUND_SetHWND = nullptr;
    decltype(&platform::fmod::FSOUND_Init) FSOUND_Init = nullptr;
    decltype(&platform::fmod::FSOUND_Close) FSOUND_Close = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_Load) FSOUND_Sample_Load = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_Alloc) FSOUND_Sample_Alloc = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_Free) FSOUND_Sample_Free = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_Lock) FSOUND_Sample_Lock = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_Unlock) FSOUND_Sample_Unlock = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_SetLoopPoints) FSOUND_Sample_SetLoopPoints = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_GetLength) FSOUND_Sample_GetLength = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_GetDefaults) FSOUND_Sample_GetDefaults = nullptr;
    decltype(&platform::fmod::FSOUND_Sample_GetMode) FSOUND_Sample_GetMode = nullptr;
    decltype(&platform::fmod::FSOUND_PlaySound) FSOUND_PlaySound = nullptr;
    decltype(&platform::fmod::FSOUND_StopSound) FSOUND_StopSound = nullptr;
    decltype(&platform::fmod::FSOUND_SetVolume) FSOUND_SetVolume = nullptr;
    decltype(&platform::fmod::FSOUND_SetPaused) FSOUND_SetPaused = nullptr;
    decltype(&platform::fmod::FSOUND_SetLoopMode) FSOUND_SetLoopMode = nullptr;
    decltype(&platform::fmod::FSOUND_IsPlaying) FSOUND_IsPlaying = nullptr;
    platform::audio::EntryPoint FSOUND_Stream_OpenFile = nullptr;
    platform::audio::EntryPoint FSOUND_Stream_Close = nullptr;
    platform::audio::EntryPoint FSOUND_Stream_Play = nullptr;
    decltype(&platform::fmod::FMUSIC_LoadSong) FMUSIC_LoadSong = nullptr;
    decltype(&platform::fmod::FMUSIC_PlaySong) FMUSIC_PlaySong = nullptr;
    decltype(&platform::fmod::FMUSIC_StopSong) FMUSIC_StopSong = nullptr;
    decltype(&platform::fmod::FMUSIC_SetLooping) FMUSIC_SetLooping = nullptr;
    decltype(&platform::fmod::FMUSIC_SetOrder) FMUSIC_SetOrder = nullptr;
    decltype(&platform::fmod::FMUSIC_SetPaused) FMUSIC_SetPaused = nullptr;
    decltype(&platform::fmod::FMUSIC_SetMasterVolume) FMUSIC_SetMasterVolume = nullptr;
    decltype(&platform::fmod::FMUSIC_IsPlaying) FMUSIC_IsPlaying = nullptr;
};

// The shared binding with one more user counted; null (after the message) when the library or an
// entry point is missing.
FMOD_INSTANCE* GetFModInstance();
// One user fewer; the last frees the library.
void ReleaseFModInstance();

} // namespace Engine
