#pragma once
// The music libraries the program loads at run time by file name ("bass.dll", "fmod.dll") are
// tables of ours: each names its entry points as the library exports them. Tests can withhold a
// library or one of its entry points, to reach the program's handling of a missing one.
#include <string>
#include <string_view>

namespace platform::audio {

using EntryPoint = void (*)();
struct SoundLibrary;

// The library for a file name (folders and case do not matter); null when there is none or it
// is withheld.
const SoundLibrary* LoadSoundLibrary(std::string_view fileName);
void FreeSoundLibrary(const SoundLibrary* library);
// Null when the library has no entry point of that name, or it is withheld.
EntryPoint FindEntryPoint(const SoundLibrary* library, std::string_view name);

// Tests: withhold a library ("fmod.dll") or one entry point of it; ClearWithheld gives all back.
void WithholdLibrary(std::string_view fileName);
void WithholdEntryPoint(std::string_view fileName, std::string_view name);
void ClearWithheld();

// Tests: the "bass.dll" served from now on is of version 1 (no BASS_SetConfig, BASS_GetConfig,
// BASS_PluginLoad, BASS_ChannelGetLength, BASS_ChannelPreBuf; the version-1 BASS_Init and
// BASS_MusicLoad) or of version 2 (the default).
void SetBassVersion(int version);

// How many loads of a library are not freed yet.
int OpenSoundLibraryCount(std::string_view fileName);

} // namespace platform::audio
