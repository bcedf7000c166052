#pragma once
// The BASS-shaped library reached through one shared, counted binding: the first user loads
// ".\bass.dll" and looks its entry points up by name; the last one to let go frees it. A missing
// library or entry point is shown in a message box; the binding then does not exist, and its user
// reports a failed start (the library never ends the process).
#include "platform/audio/Bass.h"
#include "platform/audio/SoundLibrary.h"

namespace Engine {

struct BASS_INSTANCE {
    using EntryPoint = platform::audio::EntryPoint;
    const platform::audio::SoundLibrary* mModule = nullptr;
    // BASS_SetConfig is there: the version-2 call forms.
    bool mVersion2 = false;

    decltype(&platform::bass::BASS_GetVersion) BASS_GetVersion = nullptr;
    // One of the two forms, as the version says.
    decltype(&platform::bass::BASS_Init) BASS_Init = nullptr;
    decltype(&platform::bass::v1::BASS_Init) BASS_Init1 = nullptr;
    decltype(&platform::bass::BASS_Free) BASS_Free = nullptr;
    decltype(&platform::bass::BASS_Stop) BASS_Stop = nullptr;
    decltype(&platform::bass::BASS_Start) BASS_Start = nullptr;
    decltype(&platform::bass::BASS_SetGlobalVolumes) BASS_SetGlobalVolumes = nullptr;
    decltype(&platform::bass::BASS_SetVolume) BASS_SetVolume = nullptr;
    decltype(&platform::bass::BASS_GetVolume) BASS_GetVolume = nullptr;
    EntryPoint BASS_GetInfo = nullptr;
    decltype(&platform::bass::BASS_SetConfig) BASS_SetConfig = nullptr;
    decltype(&platform::bass::BASS_GetConfig) BASS_GetConfig = nullptr;
    decltype(&platform::bass::BASS_ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&platform::bass::BASS_ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&platform::bass::BASS_ChannelPause) BASS_ChannelPause = nullptr;
    decltype(&platform::bass::BASS_ChannelSetAttributes) BASS_ChannelSetAttributes = nullptr;
    decltype(&platform::bass::BASS_ChannelGetAttributes) BASS_ChannelGetAttributes = nullptr;
    decltype(&platform::bass::BASS_ChannelSetPosition) BASS_ChannelSetPosition = nullptr;
    decltype(&platform::bass::BASS_ChannelGetPosition) BASS_ChannelGetPosition = nullptr;
    decltype(&platform::bass::BASS_ChannelSetFlags) BASS_ChannelSetFlags = nullptr;
    decltype(&platform::bass::BASS_ChannelIsActive) BASS_ChannelIsActive = nullptr;
    EntryPoint BASS_ChannelSlideAttributes = nullptr;
    EntryPoint BASS_ChannelIsSliding = nullptr;
    EntryPoint BASS_ChannelGetLevel = nullptr;
    EntryPoint BASS_ChannelSetFX = nullptr;
    EntryPoint BASS_ChannelRemoveFX = nullptr;
    decltype(&platform::bass::BASS_ChannelGetLength) BASS_ChannelGetLength = nullptr;
    EntryPoint BASS_ChannelGetData = nullptr;
    EntryPoint BASS_ChannelPreBuf = nullptr;
    EntryPoint BASS_ChannelSetSync = nullptr;
    EntryPoint BASS_ChannelRemoveSync = nullptr;
    decltype(&platform::bass::BASS_MusicLoad) BASS_MusicLoad = nullptr;
    decltype(&platform::bass::v1::BASS_MusicLoad) BASS_MusicLoad1 = nullptr;
    decltype(&platform::bass::BASS_MusicFree) BASS_MusicFree = nullptr;
    decltype(&platform::bass::BASS_StreamCreateFile) BASS_StreamCreateFile = nullptr;
    decltype(&platform::bass::BASS_StreamFree) BASS_StreamFree = nullptr;
    EntryPoint BASS_FXSetParameters = nullptr;
    EntryPoint BASS_FXGetParameters = nullptr;
    decltype(&platform::bass::BASS_MusicGetAttribute) BASS_MusicGetAttribute = nullptr;
    decltype(&platform::bass::BASS_MusicSetAttribute) BASS_MusicSetAttribute = nullptr;
    EntryPoint BASS_MusicGetOrders = nullptr;
    EntryPoint BASS_MusicGetOrderPosition = nullptr;
    EntryPoint BASS_PluginLoad = nullptr;
    EntryPoint BASS_SampleLoad = nullptr;
    EntryPoint BASS_SampleFree = nullptr;
    EntryPoint BASS_SampleSetInfo = nullptr;
    EntryPoint BASS_SampleGetInfo = nullptr;
    EntryPoint BASS_SampleGetChannel = nullptr;
    EntryPoint BASS_SampleStop = nullptr;
    decltype(&platform::bass::BASS_ErrorGetCode) BASS_ErrorGetCode = nullptr;
};

// The shared binding with one more user counted; null (after the message) when the library or a
// needed entry point is missing.
BASS_INSTANCE* GetBassInstance();
void ReleaseBassInstance();

} // namespace Engine
