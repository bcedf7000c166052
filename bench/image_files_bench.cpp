// Loading an 800 x 600 PNG and JPEG through ImageLib::GetImage, from the disk and from a pak
// archive, with the alpha-image lookup off and on, beside libpng and libjpeg decoding the same
// bytes from memory with the same transformations, in turns within each repetition (goal: at
// most 1.15 times the library's time with the alpha lookup off).

#include "RunWithRatios.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "platform/AtomicFile.h"
#include "tools/pak/PakBuilder.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Encodes one generated picture as PNG and as JPEG, keeps the bytes in memory, and puts the same
// bytes on the disk and into an archive. TheFixture does this once; each case then goes through
// GetImageCase, which picks a name, checks that it loads and hands two closures to Bench::Contest.
// Both sides thus decode identical data: GetImage finds it by name, while DecodeLibpng and
// DecodeLibjpeg take it from the fixture's strings. The two decoders rely on the size set here,
// since they write their rows into a buffer of exactly that many pixels.
constexpr int kWidth = 800, kHeight = 600;

// The pictures, on the disk in a folder of this run's own and in a pak archive there.
struct Fixture {
    std::string png, jpeg;
    Bench::TempFolder folder{"brakken-image-bench"};

    Fixture()
    {
        ImageLib::Image picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Varies the low four bits of blue, so the gradients are not perfectly smooth. For
                // x = 1, y = 0 the noise is 7919 >> 3 = 989, whose low four bits are 13, and blue
                // becomes 1 ^ 13 = 12. At this picture size the products stay well within an int.
                const uint32_t noise = (static_cast<uint32_t>(x * 7919 + y * 104729) >> 3) & 0x0F;
                picture.mBits[y * kWidth + x] = 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8)
                    | (uint32_t((x + y) & 0xFF) ^ noise);
            }
        ImageLib::EncodePNGImage(&picture, png);
        ImageLib::EncodeJPEGImage(&picture, jpeg);
        platform::WriteFileAtomically(Folder() + "/pic.png", png);
        platform::WriteFileAtomically(Folder() + "/pic.jpg", jpeg);
        // The entry names must match the ones GetImageCase asks for, backslash included.
        platform::WriteFileAtomically(
            Folder() + "/bench.pak", tools::MakePak({{"benchpak\\pic.png", png}, {"benchpak\\pic.jpg", jpeg}}));
        GetPakInterface()->AddArchive(Folder() + "/bench.pak");
    }
    std::string Folder() const { return folder.Path().string(); }
};

// The first call builds the fixture and later calls return the same one, so the archive is added
// once however many cases run.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

struct Source {
    const std::string* bytes;
    size_t pos;
};

// Feeds libpng from a Source. pos never passes the end, so the subtraction cannot wrap: with 10
// bytes and pos at 8, a request for 4 finds only 2 left and fails. png_error does not return, so a
// short read copies nothing.
void ReadMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (s->bytes->size() - s->pos < length)
        png_error(png, "Read Error");
    std::memcpy(out, s->bytes->data() + s->pos, length);
    s->pos += length;
}

// libpng alone: the reader's transformations into 32-bit pixels.
void DecodeLibpng(const std::string& bytes, std::vector<uint32_t>& pixels)
{
    std::vector<png_bytep> rows(kHeight);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Source source{&bytes, 0};
    png_set_read_fn(png, &source, ReadMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    // A picture without alpha gets a 0xFF byte after each RGB triple, so a pixel fills four bytes.
    // With the BGR order set next, a little-endian uint32_t reads as 0xAARRGGBB.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    // Must follow the transformation calls and precede the reading of rows, because it settles the
    // layout of the output rows.
    png_read_update_info(png, info);
    for (int y = 0; y < kHeight; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * kWidth);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
}

// libjpeg alone: straight into 32-bit pixels.
void DecodeLibjpeg(const std::string& bytes, std::vector<uint32_t>& pixels)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // Set before jpeg_create_decompress, which may already report an error through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Has to come after jpeg_read_header, which picks a default output colour space, and before
    // jpeg_start_decompress, which acts on the choice.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew for
        // each line.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.output_scanline) * kWidth);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
}

// GetImage of the name beside the library decoding the same bytes.
void GetImageCase(benchmark::State& state, bool png, bool fromPak, bool alpha)
{
    Fixture& fixture = TheFixture();
    std::string name = fromPak ? (png ? "benchpak\\pic.png" : "benchpak\\pic.jpg")
                               : fixture.Folder() + (png ? "/pic.png" : "/pic.jpg");
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // Loaded once before the timing, so that a name that does not load skips the case instead of
    // giving the timed closure a null image.
    std::unique_ptr<ImageLib::Image> first(ImageLib::GetImage(name, alpha));
    if (!first) {
        state.SkipWithError("image not loaded");
        return;
    }
    std::vector<Bench::Goal> goals;
    if (!alpha)
        goals.push_back({"library", 1.15});
    Bench::Contest(state,
        {{"ours",
             [&] {
                 // The image is released when the closure ends, so that cost counts in our time,
                 // while the library side reuses one pixel buffer.
                 std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(name, alpha));
                 benchmark::DoNotOptimize(image->mBits);
             }},
            {"library", [&] { png ? DecodeLibpng(fixture.png, pixels) : DecodeLibjpeg(fixture.jpeg, pixels); }}},
        goals);
}

void BM_GetImage_PngDisk_AlphaOff(benchmark::State& s) { GetImageCase(s, true, false, false); }
void BM_GetImage_PngDisk_AlphaOn(benchmark::State& s) { GetImageCase(s, true, false, true); }
void BM_GetImage_PngPak_AlphaOff(benchmark::State& s) { GetImageCase(s, true, true, false); }
void BM_GetImage_PngPak_AlphaOn(benchmark::State& s) { GetImageCase(s, true, true, true); }
void BM_GetImage_JpegDisk_AlphaOff(benchmark::State& s) { GetImageCase(s, false, false, false); }
void BM_GetImage_JpegDisk_AlphaOn(benchmark::State& s) { GetImageCase(s, false, false, true); }
void BM_GetImage_JpegPak_AlphaOff(benchmark::State& s) { GetImageCase(s, false, true, false); }
void BM_GetImage_JpegPak_AlphaOn(benchmark::State& s) { GetImageCase(s, false, true, true); }

BENCHMARK(BM_GetImage_PngDisk_AlphaOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_PngDisk_AlphaOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_PngPak_AlphaOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_PngPak_AlphaOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_JpegDisk_AlphaOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_JpegDisk_AlphaOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_JpegPak_AlphaOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetImage_JpegPak_AlphaOn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
