// Loading an 800 x 600 PNG and JPEG through ImageLib::GetImage, from the disk and from a pak
// archive, with the alpha-image lookup off and on, beside libpng and libjpeg decoding the same
// bytes from memory with the same transformations. Prints each case's median time against its
// yardstick at the end.

#include "RunWithRatios.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "platform/AtomicFile.h"
#include "tools/pak/PakBuilder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Fixture {
    std::string png, jpeg;
    std::string folder;

    Fixture()
    {
        ImageLib::Image picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t noise = (static_cast<uint32_t>(x * 7919 + y * 104729) >> 3) & 0x0F;
                picture.mBits[y * kWidth + x] = 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8)
                    | (uint32_t((x + y) & 0xFF) ^ noise);
            }
        ImageLib::EncodePNGImage(&picture, png);
        ImageLib::EncodeJPEGImage(&picture, jpeg);
        folder = (std::filesystem::temp_directory_path() / "brakken-image-bench").string();
        std::filesystem::create_directories(folder);
        platform::WriteFileAtomically(folder + "/pic.png", png);
        platform::WriteFileAtomically(folder + "/pic.jpg", jpeg);
        platform::WriteFileAtomically(
            folder + "/bench.pak", tools::MakePak({{"benchpak\\pic.png", png}, {"benchpak\\pic.jpg", jpeg}}));
        GetPakInterface()->AddArchive(folder + "/bench.pak");
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

struct Source {
    const std::string* bytes;
    size_t pos;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (s->bytes->size() - s->pos < length)
        png_error(png, "Read Error");
    std::memcpy(out, s->bytes->data() + s->pos, length);
    s->pos += length;
}

// libpng alone: the reader's transformations into 32-bit pixels.
void BM_Libpng_Memory(benchmark::State& state)
{
    const std::string& bytes = TheFixture().png;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    std::vector<png_bytep> rows(kHeight);
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Source source{&bytes, 0};
        png_set_read_fn(png, &source, ReadMemory);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        for (int y = 0; y < kHeight; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * kWidth);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// libjpeg alone: straight into 32-bit pixels.
void BM_Libjpeg_Memory(benchmark::State& state)
{
    const std::string& bytes = TheFixture().jpeg;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.output_scanline) * kWidth);
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void GetImageCase(benchmark::State& state, const std::string& name, bool alpha)
{
    TheFixture();
    for (auto _ : state) {
        std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(name, alpha));
        if (!image) {
            state.SkipWithError("image not loaded");
            break;
        }
        benchmark::DoNotOptimize(image->mBits);
    }
}

void BM_GetImage_PngDisk_AlphaOff(benchmark::State& s) { GetImageCase(s, TheFixture().folder + "/pic.png", false); }
void BM_GetImage_PngDisk_AlphaOn(benchmark::State& s) { GetImageCase(s, TheFixture().folder + "/pic.png", true); }
void BM_GetImage_PngPak_AlphaOff(benchmark::State& s) { GetImageCase(s, "benchpak\\pic.png", false); }
void BM_GetImage_PngPak_AlphaOn(benchmark::State& s) { GetImageCase(s, "benchpak\\pic.png", true); }
void BM_GetImage_JpegDisk_AlphaOff(benchmark::State& s) { GetImageCase(s, TheFixture().folder + "/pic.jpg", false); }
void BM_GetImage_JpegDisk_AlphaOn(benchmark::State& s) { GetImageCase(s, TheFixture().folder + "/pic.jpg", true); }
void BM_GetImage_JpegPak_AlphaOff(benchmark::State& s) { GetImageCase(s, "benchpak\\pic.jpg", false); }
void BM_GetImage_JpegPak_AlphaOn(benchmark::State& s) { GetImageCase(s, "benchpak\\pic.jpg", true); }

#define IMAGE_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
IMAGE_BENCH(BM_Libpng_Memory);
IMAGE_BENCH(BM_Libjpeg_Memory);
IMAGE_BENCH(BM_GetImage_PngDisk_AlphaOff);
IMAGE_BENCH(BM_GetImage_PngDisk_AlphaOn);
IMAGE_BENCH(BM_GetImage_PngPak_AlphaOff);
IMAGE_BENCH(BM_GetImage_PngPak_AlphaOn);
IMAGE_BENCH(BM_GetImage_JpegDisk_AlphaOff);
IMAGE_BENCH(BM_GetImage_JpegDisk_AlphaOn);
IMAGE_BENCH(BM_GetImage_JpegPak_AlphaOff);
IMAGE_BENCH(BM_GetImage_JpegPak_AlphaOn);

// Keeps the median time of every case and prints each against its library yardstick.
class RatioReporter : public MedianTimeReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-32s %10s %10s %8s\n", "case", "ms", "library", "ratio");
        for (const auto& [name, time] : medians()) {
            if (name.rfind("BM_GetImage_", 0) != 0)
                continue;
            const double yardstick
                = median(name.find("Png") != std::string::npos ? "BM_Libpng_Memory" : "BM_Libjpeg_Memory");
            std::printf("%-32s %10.3f %10.3f %7.2fx\n", name.c_str(), time, yardstick,
                yardstick > 0.0 ? time / yardstick : 0.0);
        }
        std::printf("\nGoal: at most 1.15x the library's time with the alpha lookup off.\n");
    }
};

} // namespace

int main(int argc, char** argv) { return RunWithRatios<RatioReporter>(argc, argv); }
