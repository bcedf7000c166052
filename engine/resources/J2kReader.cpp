// JPEG-2000 files through the codec library, bound by name on first use.
#include "engine/resources/ImageLib.h"
#include "platform/J2kCodec.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ImageLib {

namespace {

constexpr int kMinimumVersion = 0x120000;

// One instance serves the whole process. The public functions below take `lock` before touching
// any other field, and the helpers expect it to be held already. `module` is null while no library
// is loaded; `bound` becomes true once every pointer is filled and the version has been accepted.
struct Codec {
    std::mutex lock;
    platform::J2kModule* module = nullptr;
    bool bound = false;
    platform::J2kGetVersionFn getVersion = nullptr;
    platform::J2kOpenCustomFn openCustom = nullptr;
    platform::J2kOpenFileFn openFile = nullptr;
    platform::J2kCloseFn close = nullptr;
    platform::J2kGetInfoFn getInfo = nullptr;
    platform::J2kGetResolutionDimensionsFn getResolutionDimensions = nullptr;
    platform::J2kDecodeFn decode = nullptr;
    platform::J2kGetLastErrorFn getLastError = nullptr;
    platform::J2kGetErrorStrFn getErrorStr = nullptr;
};

// A function-local static is constructed on the first call, by one thread even when several arrive
// together, so the mutex inside it exists before anyone locks it.
Codec& TheCodec()
{
    static Codec codec;
    return codec;
}

template <class Fn>
bool Bind(platform::J2kModule* module, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(platform::GetJ2kProcAddress(module, name));
    return out != nullptr;
}

// The function pointers keep their old values here, so a call through them is valid only after
// EnsureBound has returned true under the same lock.
void Unload(Codec& codec)
{
    if (codec.module != nullptr)
        platform::FreeJ2kCodecLibrary(codec.module);
    codec.module = nullptr;
    codec.bound = false;
}

// Binds the entry points once; a library that lacks one or is too old is freed.
bool EnsureBound(Codec& codec)
{
    if (codec.module == nullptr)
        return false;
    if (codec.bound)
        return true;
    platform::J2kModule* m = codec.module;
    const bool all = Bind(m, "_J2K_getVersion@0", codec.getVersion) && Bind(m, "_J2K_OpenCustom@8", codec.openCustom)
        && Bind(m, "_J2K_OpenFile@4", codec.openFile) && Bind(m, "_J2K_Close@4", codec.close)
        && Bind(m, "_J2K_GetInfo@16", codec.getInfo)
        && Bind(m, "_J2K_GetResolutionDimensions@16", codec.getResolutionDimensions)
        && Bind(m, "_J2K_Decode@20", codec.decode) && Bind(m, "_J2K_getLastError@0", codec.getLastError)
        && Bind(m, "_J2K_getErrorStr@4", codec.getErrorStr);
    // `!all` is tested first because getVersion is still null when its name was not found. Unload
    // also clears `module`, so later reads stop at the null test above until LoadJPEG2000Codec
    // runs again.
    if (!all || codec.getVersion() < kMinimumVersion) {
        Unload(codec);
        return false;
    }
    codec.bound = true;
    return true;
}

// The file's bytes behind the codec's stream callbacks.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// An offset equal to the size is accepted and means the end of the data; a negative or larger one
// leaves the position alone. That keeps pos <= size, without which the subtraction in ReadStream
// would wrap around.
bool SeekStream(void* handle, int offset)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (offset < 0 || static_cast<size_t>(offset) > s->size)
        return false;
    s->pos = static_cast<size_t>(offset);
    return true;
}

// Returns the number of bytes copied: with size 100, pos 90 and a request for 32, it copies 10,
// and the next call returns 0.
int ReadStream(void* buffer, int size, void* handle)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (size <= 0)
        return 0;
    const size_t n = std::min<size_t>(static_cast<size_t>(size), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

// Nothing to release: the stream is a local of ReadJPEG2000Image and the bytes belong to its
// caller.
void CloseStream(void*) { }

} // namespace

void LoadJPEG2000Codec()
{
    Codec& codec = TheCodec();
    std::lock_guard<std::mutex> guard(codec.lock);
    if (codec.module == nullptr)
        codec.module = platform::LoadJ2kCodecLibrary("j2k-codec.dll");
}

void FreeJPEG2000Codec()
{
    Codec& codec = TheCodec();
    std::lock_guard<std::mutex> guard(codec.lock);
    Unload(codec);
}

bool IsJPEG2000CodecLoaded()
{
    Codec& codec = TheCodec();
    std::lock_guard<std::mutex> guard(codec.lock);
    return codec.module != nullptr;
}

Image* ReadJPEG2000Image(const uint8_t* data, size_t size)
{
    Codec& codec = TheCodec();
    // Held through the whole decode, so that FreeJPEG2000Codec on another thread waits instead of
    // unloading the library under a running call.
    std::lock_guard<std::mutex> guard(codec.lock);
    if (data == nullptr || !EnsureBound(codec))
        return nullptr;
    MemoryStream stream{data, size, 0};
    const platform::J2kStreamCallbacks callbacks{SeekStream, ReadStream, CloseStream};
    void* handle = codec.openCustom(&callbacks, &stream);
    if (handle == nullptr) {
        codec.getErrorStr(codec.getLastError());
        return nullptr;
    }
    int width = 0, height = 0, components = 0;
    // The second call overwrites the width and height from the first, so the size check and the
    // allocation both use the dimensions of resolution 0.
    if (codec.getInfo(handle, &width, &height, &components) != 0
        || codec.getResolutionDimensions(handle, 0, &width, &height) != 0 || !IsAcceptableSize(width, height)) {
        codec.close(handle);
        return nullptr;
    }
    Image* image = new Image(width, height);
    unsigned char* buffer = reinterpret_cast<unsigned char*>(image->mBits);
    // The size check above keeps this product within an int: 16384 * 16384 * 4 is 1073741824,
    // about half of the int range.
    int bufferSize = width * height * 4;
    int pitch = width * 4;
    const int result = codec.decode(handle, &buffer, &bufferSize, "bpp=4,rl=0", &pitch);
    // Closed before the result is looked at, so success and failure both release the handle.
    codec.close(handle);
    if (result != 0) {
        delete image;
        return nullptr;
    }
    if (gIgnoreJPEG2000Alpha) {
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (size_t i = 0; i < count; ++i)
            image->mBits[i] |= 0xFF000000u;
    }
    return image;
}

} // namespace ImageLib
