#pragma once
// The FMOD-shaped library (FMOD 3 call forms) on our mixer: 64 sample channels, samples loaded
// from disk files (WAV, Ogg Vorbis, MP3) or allocated and filled by the caller, with loop points,
// and tracker modules. The program reaches these functions through the "fmod.dll" entry-point
// table, by their exported names ("_FSOUND_Init@12").
//
// Here a volume of 100 or more is full volume; a loop-mode value is 1 (off) or 2 (normal), for
// samples and modules alike; the loop points of a sample are its loop's first frame and its
// length in frames. Samples and modules read files from the disk, not through the program's
// file layer.
#include <cstdint>

namespace platform::fmod {

using WindowHandle = const void*;
struct FSOUND_SAMPLE;
struct FMUSIC_MODULE;
struct FSOUND_STREAM;

constexpr unsigned FSOUND_LOOP_OFF = 0x01;
constexpr unsigned FSOUND_LOOP_NORMAL = 0x02;
constexpr unsigned FSOUND_8BITS = 0x08;
constexpr unsigned FSOUND_16BITS = 0x10;
constexpr unsigned FSOUND_MONO = 0x20;
constexpr unsigned FSOUND_STEREO = 0x40;
constexpr unsigned FSOUND_UNSIGNED = 0x80;
constexpr unsigned FSOUND_SIGNED = 0x100;
constexpr int FSOUND_FREE = -1;
constexpr int kChannels = 64;

int FSOUND_SetBufferSize(int milliseconds);
int FSOUND_SetHWND(WindowHandle window);
int FSOUND_Init(int mixRate, int maxChannels, unsigned flags);
void FSOUND_Close();

// `memLength` must be 0 (files only).
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned mode, int memLength);
FSOUND_SAMPLE* FSOUND_Sample_Alloc(
    int index, int length, unsigned mode, int frequency, int volume, int pan, int priority);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
int FSOUND_Sample_Lock(
    FSOUND_SAMPLE* sample, int offset, int length, void** part1, void** part2, unsigned* length1, unsigned* length2);
int FSOUND_Sample_Unlock(FSOUND_SAMPLE* sample, void* part1, void* part2, unsigned length1, unsigned length2);
int FSOUND_Sample_SetLoopPoints(FSOUND_SAMPLE* sample, int loopStart, int loopLength);
unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample); // frames
int FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
unsigned FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample);

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample); // the channel, or -1
int FSOUND_StopSound(int channel);
int FSOUND_SetVolume(int channel, int volume);
int FSOUND_SetPaused(int channel, int paused);
int FSOUND_SetLoopMode(int channel, unsigned mode);
int FSOUND_IsPlaying(int channel);

FMUSIC_MODULE* FMUSIC_LoadSong(const char* name);
int FMUSIC_PlaySong(FMUSIC_MODULE* module);
int FMUSIC_StopSong(FMUSIC_MODULE* module);
int FMUSIC_SetLooping(FMUSIC_MODULE* module, int mode);
int FMUSIC_SetOrder(FMUSIC_MODULE* module, int order);
int FMUSIC_SetPaused(FMUSIC_MODULE* module, int paused);
int FMUSIC_SetMasterVolume(FMUSIC_MODULE* module, int volume);
int FMUSIC_IsPlaying(FMUSIC_MODULE* module);

// The entry points this library names but does not serve (streams): they fail.
int FSOUND_NotAvailable();

// For tests.
bool IsInitialised();
int ChannelVolume(int channel); // -1 when the channel plays nothing
int ModuleVolume(FMUSIC_MODULE* module);
bool SampleLoopRange(FSOUND_SAMPLE* sample, int& start, int& length);
int SampleCount();

} // namespace platform::fmod
