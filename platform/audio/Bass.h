#pragma once
// The BASS-shaped music library (version 2 call forms) on our mixer: streams (WAV, Ogg Vorbis,
// MP3) and tracker modules, with channel volume, loop, pause, position and the global volumes.
// The program reaches these functions through the "bass.dll" entry-point table, by name.
//
// Positions: a stream's position is a byte offset in its decoded 16-bit PCM; a module's is its
// order in the low 16 bits (the row is always 0). Volumes run 0 to 100.
#include <cstdint>

namespace platform::bass {

using DWORD = uint32_t;
using QWORD = uint64_t;
using BOOL = int;
using HMUSIC = DWORD;
using HSTREAM = DWORD;
using WindowHandle = const void*;

constexpr DWORD BASS_VERSION = 0x02000000;

constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_FILEFORM = 41;

constexpr DWORD BASS_SAMPLE_LOOP = 4;
constexpr DWORD BASS_CONFIG_BUFFER = 0;
constexpr DWORD BASS_CONFIG_GVOL_STREAM = 5;
constexpr DWORD BASS_CONFIG_GVOL_MUSIC = 6;
constexpr DWORD BASS_MUSIC_ATTRIB_AMPLIFY = 0;

constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

DWORD BASS_GetVersion();
// `device` -1 or 1: the output; 0: no sound. `freq` must be 44100 here.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, WindowHandle window, const void* clsid);
BOOL BASS_Free();
BOOL BASS_Start();
BOOL BASS_Stop();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);
BOOL BASS_SetGlobalVolumes(int music, int sample, int stream);
BOOL BASS_SetVolume(DWORD volume);
int BASS_GetVolume();

BOOL BASS_ChannelStop(DWORD handle);
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
// -1 (or -101 for the pan) leaves that attribute as it is.
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD position);
QWORD BASS_ChannelGetPosition(DWORD handle);
BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags);
DWORD BASS_ChannelIsActive(DWORD handle);
QWORD BASS_ChannelGetLength(DWORD handle);

// From memory (`mem` true: `file` points at `length` bytes, copied here) or from a disk path.
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL BASS_MusicFree(HMUSIC handle);
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);
DWORD BASS_MusicGetAttribute(DWORD handle, DWORD attribute);
BOOL BASS_MusicSetAttribute(DWORD handle, DWORD attribute, DWORD value);
int BASS_ErrorGetCode();

// The call forms of a version-1 library (served when a test asks for one, SetBassVersion).
namespace v1 {
BOOL BASS_Init(int device, DWORD freq, DWORD flags, WindowHandle window);
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags);
} // namespace v1

// The entry points this library names but does not serve: they fail with BASS_ERROR_NOTAVAIL.
BOOL BASS_NotAvailable();

// For tests: what a channel is and how it sounds now.
bool IsModule(DWORD handle);
bool IsStream(DWORD handle);
int ChannelVolume(DWORD handle); // -1 for no such channel
bool ChannelLooping(DWORD handle);
int ChannelCount();
bool IsInitialised();

} // namespace platform::bass
