#pragma once
// The JPEG-2000 codec library, shaped as the program expects its codec DLL: a module loaded by
// name whose entry points are looked up by their exported names. It decodes J2K code streams
// and JP2 files through OpenJPEG at full resolution.
#include <string>

namespace platform {

// The stream a caller hands to J2K_OpenCustom: seek (from the start; true on success), read
// (bytes read, 0 at the end) and close.
struct J2kStreamCallbacks {
    bool (*seek)(void* handle, int offset);
    int (*read)(void* buffer, int size, void* handle);
    void (*close)(void* handle);
};

// The entry points, by the names the program binds.
using J2kGetVersionFn = int (*)();
using J2kOpenCustomFn = void* (*)(const J2kStreamCallbacks* callbacks, void* handle);
using J2kOpenFileFn = void* (*)(const char* fileName);
using J2kCloseFn = void (*)(void* image);
// Width, height and component count of the image (0 when known).
using J2kGetInfoFn = int (*)(void* image, int* width, int* height, int* components);
// Size of resolution level `level` (0: full size).
using J2kGetResolutionDimensionsFn = int (*)(void* image, int level, int* width, int* height);
// Decodes into *buffer (size bytes, rows `*pitch` bytes apart) as 32-bit 0xAARRGGBB words;
// options "bpp=4,rl=0". 0 on success.
using J2kDecodeFn = int (*)(void* image, unsigned char** buffer, int* size, const char* options, int* pitch);
using J2kGetLastErrorFn = int (*)();
using J2kGetErrorStrFn = const char* (*)(int code);

// The version the library reports.
constexpr int kJ2kCodecVersion = 0x200000;

struct J2kModule;

// "j2k-codec.dll" (any case) gives the module; another name gives null.
J2kModule* LoadJ2kCodecLibrary(const std::string& name);
void FreeJ2kCodecLibrary(J2kModule* module);
// The entry point of that exported name, or null when there is none (or a test withheld it).
void* GetJ2kProcAddress(J2kModule* module, const std::string& name);

// Tests: make an entry point missing, or bring all back.
void WithholdJ2kEntryPoint(const std::string& name);
void RestoreJ2kEntryPoints();

} // namespace platform
