/*
 * Decodes JPEG 2000 pictures through OpenJPEG behind a table of entry points that callers look up
 * by name, as in a loaded library. Opening copies the whole source into memory; the header is
 * parsed at the first query or decode, and Decode then writes 32-bit pixels into the caller's
 * buffer. An image handle owns its bytes and OpenJPEG objects until Close. Failures return a code
 * or null and are kept per thread for GetLastError.
 */
#include "platform/J2kCodec.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/OpenJpegLibrary.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace platform {

// Counts loads against frees; one shared instance serves every load, and lookups answer only while
// the count is above zero.
struct J2kModule {
    int loads = 0;
};

namespace {

// Also keeps the arithmetic small: a row of 16384 pixels takes 65536 bytes, well within an int.
constexpr int kMaxSide = 16384;

enum J2kError { kNoError = 0, kOpenFailed = 1, kBadHeader = 2, kDecodeFailed = 3, kBadArgument = 4 };

// Must be read on the thread where the call failed. A successful open resets it; a successful
// GetInfo or Decode leaves it alone.
thread_local int gLastError = kNoError;

std::mutex gWithheldLock;
// Callers hold gWithheldLock while they use the returned set.
std::set<std::string>& Withheld()
{
    static std::set<std::string> names;
    return names;
}

J2kModule gModule;

// One opened image: its bytes, the codec and the header read from them.
struct J2kImage {
    // The stream callbacks read from here through a pointer to this object, so it must not move
    // once the header has been read.
    std::vector<uint8_t> bytes;
    size_t position = 0;
    const OpenJpegLibrary* library = nullptr; // set before any of the three below
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    // The header is tried once; later calls get the stored result, even after a failure.
    bool headerRead = false;
    bool headerOk = false;

    ~J2kImage()
    {
        // A failed header can leave some of these null. Whichever exists was made through library,
        // which is therefore set.
        if (image)
            library->image_destroy(image);
        if (codec)
            library->destroy_codec(codec);
        if (stream)
            library->stream_destroy(stream);
    }
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* img = static_cast<J2kImage*>(user);
    const size_t left = img->bytes.size() - img->position;
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const size_t n = std::min<size_t>(left, count);
    std::memcpy(buffer, img->bytes.data() + img->position, n);
    img->position += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* img = static_cast<J2kImage*>(user);
    if (count < 0) {
        // Skips are cut at either end of the data, and the distance actually moved is returned,
        // negative when going back.
        const size_t back = std::min<size_t>(img->position, static_cast<size_t>(-count));
        img->position -= back;
        return -static_cast<OPJ_OFF_T>(back);
    }
    const size_t n = std::min<size_t>(img->bytes.size() - img->position, static_cast<size_t>(count));
    img->position += n;
    return static_cast<OPJ_OFF_T>(n);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user)
{
    auto* img = static_cast<J2kImage*>(user);
    if (offset < 0 || static_cast<uint64_t>(offset) > img->bytes.size())
        return OPJ_FALSE;
    img->position = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) { }

bool IsJp2(const std::vector<uint8_t>& bytes)
{
    static const uint8_t kSignature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return bytes.size() >= 12 && std::memcmp(bytes.data(), kSignature, 12) == 0;
}

// Reads the header on first use; false (and the last error set) when it is unusable.
bool EnsureHeader(J2kImage* img)
{
    if (img->headerRead)
        return img->headerOk;
    img->headerRead = true;
    // Without OpenJPEG (reported once) no picture of this kind reads, as a damaged one.
    img->library = OpenJpeg(nullptr);
    if (img->library == nullptr) {
        gLastError = kBadHeader;
        return false;
    }
    // Data without the JP2 signature is tried as a bare codestream, so a file of another kind
    // fails only when its header is read.
    img->codec = img->library->create_decompress(IsJp2(img->bytes) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    img->stream = img->library->stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!img->codec || !img->stream)
        return false;
    // Messages are swallowed; failures show only in the return values.
    img->library->set_info_handler(img->codec, Quiet, nullptr);
    img->library->set_warning_handler(img->codec, Quiet, nullptr);
    img->library->set_error_handler(img->codec, Quiet, nullptr);
    img->library->stream_set_read_function(img->stream, StreamRead);
    img->library->stream_set_skip_function(img->stream, StreamSkip);
    img->library->stream_set_seek_function(img->stream, StreamSeek);
    // No free function is given: the stream borrows the image and must not delete it.
    img->library->stream_set_user_data(img->stream, img, nullptr);
    img->library->stream_set_user_data_length(img->stream, img->bytes.size());
    opj_dparameters_t parameters;
    img->library->set_default_decoder_parameters(&parameters);
    // The order matters, as the decoder is set up before the header is read. A picture with no
    // components is refused because Decode always reads the first one.
    if (!img->library->setup_decoder(img->codec, &parameters)
        || !img->library->read_header(img->stream, img->codec, &img->image) || img->image == nullptr
        || img->image->numcomps == 0) {
        gLastError = kBadHeader;
        return false;
    }
    // Taken in 64 bits, so reversed edges give a negative size (10 - 20 = -10) and not a huge
    // unsigned one. Later code subtracts them unsigned, relying on this check.
    const long long width = static_cast<long long>(img->image->x1) - img->image->x0;
    const long long height = static_cast<long long>(img->image->y1) - img->image->y0;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        gLastError = kBadHeader;
        return false;
    }
    img->headerOk = true;
    return true;
}

int GetVersion() { return kJ2kCodecVersion; }

// Success says only that there were bytes; whether they form a picture shows when the header is
// needed.
void* OpenBytes(std::vector<uint8_t> bytes)
{
    if (bytes.empty()) {
        gLastError = kOpenFailed;
        return nullptr;
    }
    auto* img = new J2kImage;
    img->bytes = std::move(bytes);
    gLastError = kNoError;
    return img;
}

// Reads everything before returning, so neither the callbacks nor the handle is used afterwards.
void* OpenCustom(const J2kStreamCallbacks* callbacks, void* handle)
{
    if (callbacks == nullptr || callbacks->read == nullptr || callbacks->seek == nullptr) {
        gLastError = kBadArgument;
        return nullptr;
    }
    if (!callbacks->seek(handle, 0)) {
        gLastError = kOpenFailed;
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (;;) {
        const int n = callbacks->read(block, static_cast<int>(sizeof block), handle);
        if (n <= 0)
            break;
        // The count is capped at the block size in case the callback reports more than it was
        // asked for.
        bytes.insert(bytes.end(), block, block + std::min<int>(n, static_cast<int>(sizeof block)));
        // A short block ends the data: 10000 bytes arrive as 4096, 4096 and 1808. A source of
        // exactly 8192 needs one more read, which returns nothing.
        if (n < static_cast<int>(sizeof block))
            break;
    }
    return OpenBytes(std::move(bytes));
}

void* OpenFile(const char* fileName)
{
    std::string bytes;
    if (fileName == nullptr || !ReadWholeFile(MapPath(fileName), bytes)) {
        gLastError = kOpenFailed;
        return nullptr;
    }
    return OpenBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void Close(void* image) { delete static_cast<J2kImage*>(image); }

// Each output pointer may be null when the caller does not need that value.
int GetInfo(void* image, int* width, int* height, int* components)
{
    auto* img = static_cast<J2kImage*>(image);
    if (img == nullptr || !EnsureHeader(img))
        return gLastError = kBadHeader;
    if (width)
        *width = static_cast<int>(img->image->x1 - img->image->x0);
    if (height)
        *height = static_cast<int>(img->image->y1 - img->image->y0);
    if (components)
        *components = static_cast<int>(img->image->numcomps);
    return kNoError;
}

int GetResolutionDimensions(void* image, int level, int* width, int* height)
{
    auto* img = static_cast<J2kImage*>(image);
    if (img == nullptr || level < 0 || level > 31 || !EnsureHeader(img))
        return gLastError = kBadArgument;
    // Each level halves the size, rounding up, as the reference grid does.
    const long long divisor = 1LL << level;
    // A width of 101 gives 51 at level 1 and 26 at level 2; level 0 is the full size.
    if (width)
        *width = static_cast<int>((img->image->x1 - img->image->x0 + divisor - 1) / divisor);
    if (height)
        *height = static_cast<int>((img->image->y1 - img->image->y0 + divisor - 1) / divisor);
    return kNoError;
}

// A component sample scaled to 8 bits.
uint32_t Sample(const opj_image_comp_t& comp, long long x, long long y)
{
    // Subsampled components have fewer samples than the picture has pixels: with dx 2, pixels 4
    // and 5 both use column 2. The limit keeps the last pixels inside the component.
    const long long cx = std::min<long long>(x / std::max<OPJ_UINT32>(comp.dx, 1), comp.w - 1);
    const long long cy = std::min<long long>(y / std::max<OPJ_UINT32>(comp.dy, 1), comp.h - 1);
    long long v = comp.data[cy * comp.w + cx];
    // Signed samples move up by half their range: at 8 bits, -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd)
        v += 1LL << (comp.prec - 1);
    // Deep samples lose their low bits (12-bit 4095 becomes 255); shallow ones are stretched to
    // the full range (4-bit 8 becomes 136).
    if (comp.prec > 8)
        v >>= (comp.prec - 8);
    else if (comp.prec < 8)
        v = v * 255 / ((1LL << comp.prec) - 1);
    return static_cast<uint32_t>(std::clamp<long long>(v, 0, 255));
}

// The caller provides the buffer, its size and its pitch, and none of the three is changed. The
// text argument is ignored.
int Decode(void* image, unsigned char** buffer, int* size, const char*, int* pitch)
{
    auto* img = static_cast<J2kImage*>(image);
    if (img == nullptr || buffer == nullptr || *buffer == nullptr || size == nullptr || pitch == nullptr
        || !EnsureHeader(img))
        return gLastError = kBadArgument;
    const int width = static_cast<int>(img->image->x1 - img->image->x0);
    const int height = static_cast<int>(img->image->y1 - img->image->y0);
    // A pitch may be wider than the row but not narrower, which also rules out negative ones. The
    // total is compared in 64 bits so that a large pitch cannot overflow.
    if (*pitch < width * 4 || static_cast<long long>(*size) < static_cast<long long>(*pitch) * height)
        return gLastError = kBadArgument;
    if (!img->library->decode(img->codec, img->stream, img->image)
        || !img->library->end_decompress(img->codec, img->stream))
        return gLastError = kDecodeFailed;
    const opj_image_t* im = img->image;
    // Sample divides, shifts and indexes without checks of its own, so every component is verified
    // before the first pixel is written; a failure up to here leaves the buffer untouched.
    for (OPJ_UINT32 c = 0; c < im->numcomps; ++c) {
        const opj_image_comp_t& comp = im->comps[c];
        if (comp.data == nullptr || comp.w == 0 || comp.h == 0 || comp.prec == 0 || comp.prec > 31)
            return gLastError = kDecodeFailed;
    }
    const OPJ_UINT32 n = im->numcomps;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(*buffer + static_cast<size_t>(y) * static_cast<size_t>(*pitch));
        for (int x = 0; x < width; ++x) {
            uint32_t r, g, b, a = 255;
            // One component is grey, two are grey with alpha, three are colour, and a fourth is
            // alpha; further ones are ignored. Without alpha the pixel is opaque.
            if (n >= 3) {
                r = Sample(im->comps[0], x, y);
                g = Sample(im->comps[1], x, y);
                b = Sample(im->comps[2], x, y);
                if (n >= 4)
                    a = Sample(im->comps[3], x, y);
            } else {
                r = g = b = Sample(im->comps[0], x, y);
                if (n == 2)
                    a = Sample(im->comps[1], x, y);
            }
            // Alpha is in the top byte, so opaque red is 0xFFFF0000.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return kNoError;
}

int GetLastError() { return gLastError; }

// The text is a constant that the caller must not free; unknown codes read as an invalid argument.
const char* GetErrorStr(int code)
{
    switch (code) {
    case kNoError:
        return "no error";
    case kOpenFailed:
        return "cannot open the stream";
    case kBadHeader:
        return "invalid JPEG-2000 header";
    case kDecodeFailed:
        return "decoding failed";
    default:
        return "invalid argument";
    }
}

const std::map<std::string, void*>& EntryPoints()
{
    // The keys keep the decorated names of 32-bit stdcall exports, where the number is the size of
    // the arguments in bytes: five for Decode make 20. Callers must cast each pointer back to the
    // exact signature of its function.
    static const std::map<std::string, void*> table = {
        {"_J2K_getVersion@0", reinterpret_cast<void*>(&GetVersion)},
        {"_J2K_OpenCustom@8", reinterpret_cast<void*>(&OpenCustom)},
        {"_J2K_OpenFile@4", reinterpret_cast<void*>(&OpenFile)},
        {"_J2K_Close@4", reinterpret_cast<void*>(&Close)},
        {"_J2K_GetInfo@16", reinterpret_cast<void*>(&GetInfo)},
        {"_J2K_GetResolutionDimensions@16", reinterpret_cast<void*>(&GetResolutionDimensions)},
        {"_J2K_Decode@20", reinterpret_cast<void*>(&Decode)},
        {"_J2K_getLastError@0", reinterpret_cast<void*>(&GetLastError)},
        {"_J2K_getErrorStr@4", reinterpret_cast<void*>(&GetErrorStr)},
    };
    return table;
}

} // namespace

J2kModule* LoadJ2kCodecLibrary(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += ToLower1251(c);
    // Only the bare file name matches, in any letter case; a name with a folder is refused.
    if (lower != "j2k-codec.dll")
        return nullptr;
    ++gModule.loads;
    return &gModule;
}

void FreeJ2kCodecLibrary(J2kModule* module)
{
    // Surplus frees stop at zero. Images still open are not closed here.
    if (module != nullptr && module->loads > 0)
        --module->loads;
}

void* GetJ2kProcAddress(J2kModule* module, const std::string& name)
{
    if (module == nullptr || module->loads == 0)
        return nullptr;
    {
        // The lock covers only the withheld names; the table does not change once built.
        std::lock_guard<std::mutex> lock(gWithheldLock);
        if (Withheld().count(name))
            return nullptr;
    }
    auto it = EntryPoints().find(name);
    return it == EntryPoints().end() ? nullptr : it->second;
}

// Makes later lookups of this exact name fail; pointers handed out earlier keep working.
void WithholdJ2kEntryPoint(const std::string& name)
{
    std::lock_guard<std::mutex> lock(gWithheldLock);
    Withheld().insert(name);
}

void RestoreJ2kEntryPoints()
{
    std::lock_guard<std::mutex> lock(gWithheldLock);
    Withheld().clear();
}

} // namespace platform
