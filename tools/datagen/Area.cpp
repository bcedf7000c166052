// Files of an area: pictures as PNG or JPEG, sounds through oggenc, plain files.
#include "tools/datagen/Area.h"

#include "tools/datagen/Random.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <thread>

namespace datagen {

namespace fs = std::filesystem;

Area::Area(std::string name, fs::path dataFolder, fs::path workFolder)
    : mName(std::move(name)), mData(std::move(dataFolder)), mWork(std::move(workFolder))
{
    skin.name = commonSkin.name = texts.name = "menu";
}

// The extension depends on the pixels, so a caller learns the final name only from the return
// value; a deferred picture is written through this overload too, but its name is dropped.
std::string Area::Picture(const std::string& path, const Canvas& canvas)
{
    bool opaque = canvas.IsOpaque();
    std::string file = path + (opaque ? ".jpg" : ".png");
    fs::path full = mData / file;
    fs::create_directories(full.parent_path());
    if (opaque)
        WriteJpeg(full, canvas);
    else
        WritePng(full, canvas);
    PictureNote note;
    note.path = file;
    note.width = canvas.Width();
    note.height = canvas.Height();
    // Fits the thumbnail into 140 by 100 without enlarging: 800x600 gives min(0.175, 0.1667), so
    // 133x100, while 64x64 keeps k = 1. The lower bound of 1 below saves thin strips, as 1000x5
    // would otherwise come to a height of 0.
    float k = std::min(1.0f, std::min(140.0f / canvas.Width(), 100.0f / canvas.Height()));
    note.thumbnail = canvas.Resized(std::max(1, int(canvas.Width() * k)), std::max(1, int(canvas.Height() * k)));
    pictures.push_back(std::move(note));
    return file;
}

void Area::Picture(const std::string& path, std::function<Canvas()> paint)
{
    // `paint` runs later on a worker thread, so whatever it captures must live until `Finish` and
    // must not be changed by another painter meanwhile.
    mDeferred.emplace_back(path, std::move(paint));
}

void Area::Finish()
{
    // One slot per job, sized before the threads start: each worker writes only the slots whose
    // index it drew, so no lock is needed.
    std::vector<Canvas> done(mDeferred.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0 when the count is unknown; the pool then still has two
    // threads.
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t)
        pool.emplace_back([&] {
            // The atomic increment hands every index to one thread only. Each thread ends when it
            // draws an index past the last job, so with an empty list they all stop at once.
            for (size_t i; (i = next++) < mDeferred.size();)
                done[i] = mDeferred[i].second();
        });
    for (auto& th : pool)
        th.join();
    // Writing waits until all painters have joined and stays on this thread, because `Picture`
    // appends to `pictures` without a lock. Going by index keeps the order of the requests,
    // whichever painter finished first.
    for (size_t i = 0; i < done.size(); ++i)
        Picture(mDeferred[i].first, done[i]);
    mDeferred.clear();
}

void Area::File(const std::string& path, const std::string& bytes)
{
    fs::path full = mData / path;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open sets the stream's fail state as well, so this one test covers both opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + full.string());
}

fs::path Area::WorkFile(const std::string& name) const
{
    fs::create_directories(mWork);
    return mWork / name;
}

void Area::Sound(const std::string& path, const std::vector<float>& samples, int rate, int channels, float quality)
{
    // Slashes become dashes so that the WAV lies directly in the work folder: "a/b" gives
    // "a-b.wav". The ogg keeps its subfolders.
    std::string flat = path;
    for (char& c : flat)
        if (c == '/')
            c = '-';
    fs::path wav = WorkFile(flat + ".wav");
    WriteWav(wav, samples, rate, channels);
    fs::path ogg = mData / (path + ".ogg");
    fs::create_directories(ogg.parent_path());
    // A fixed stream serial from the name: oggenc would otherwise pick a random one.
    unsigned serial = static_cast<unsigned>(HashName(path) & 0x7FFFFFFF);
    char q[16];
    std::snprintf(q, sizeof q, "%.1f", quality);
    std::string command
        = "oggenc -Q -s " + std::to_string(serial) + " -q " + q + " -o '" + ogg.string() + "' '" + wav.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("oggenc failed for " + path);
}

namespace {

// 8-bit value of a channel with a tiny fixed dither, so painted gradients show no steps.
uint8_t Quantise(float v, int x, int y, int channel)
{
    // The hash's top byte is spread over -0.45 to 0.45 of a level. It depends only on position and
    // channel, so repeated runs give the same bytes.
    float dither = ((HashInts(uint32_t(x), uint32_t(y), uint32_t(channel)) >> 24) / 255.0f - 0.5f) * 0.9f;
    float s = v * 255.0f + dither;
    // Adding 0.5 before the cut rounds to nearest. As the dither stays below half a level, exact
    // levels survive: 1.0 always gives 255 and 0.0 always 0, while 0.5 (127.5) becomes 127 or 128
    // depending on the pixel.
    return static_cast<uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s + 0.5f));
}

} // namespace

void WritePng(const fs::path& file, const Canvas& canvas)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Allocated before setjmp on purpose: a longjmp out of libpng runs no destructors, so a vector
    // created after that point could not be released properly.
    std::vector<uint8_t> row(size_t(canvas.Width()) * 4);
    // Returns 0 on the first pass; an error in a later libpng call jumps back here with a nonzero
    // value and takes the clean-up branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed on " + file.string());
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, uint32_t(canvas.Width()), uint32_t(canvas.Height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba& p = canvas.At(x, y);
            // Alpha comes first because its quantised value, not the float, decides whether the
            // pixel counts as transparent.
            uint8_t a = Quantise(p.a, x, y, 3);
            uint8_t* o = &row[size_t(x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0; // no colour behind transparent pixels: smaller, stable files
                continue;
            }
            o[0] = Quantise(p.r, x, y, 0);
            o[1] = Quantise(p.g, x, y, 1);
            o[2] = Quantise(p.b, x, y, 2);
            o[3] = a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

Canvas ReadPng(const fs::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw std::runtime_error("cannot read " + file.string() + ": " + image.message);
    // Set between begin and finish, this makes libpng convert any kind of PNG to four bytes per
    // pixel. PNG_IMAGE_SIZE below reads the format, so it has to come after.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot read " + file.string() + ": " + image.message);
    }
    Canvas canvas(int(image.width), int(image.height));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // A row stride of 0 in the read call means tightly packed rows, hence the plain width
            // in the index.
            const uint8_t* p = &pixels[(size_t(y) * canvas.Width() + x) * 4];
            canvas.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    return canvas;
}

void WriteJpeg(const fs::path& file, const Canvas& canvas)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + file.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler prints a message and exits the process on a fatal error, so no error
    // branch follows here.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(canvas.Width());
    cinfo.image_height = JDIMENSION(canvas.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space already set, and resets the other parameters, so quality, coding and
    // DCT choices must come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(canvas.Width()) * 3);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Alpha is dropped here; `Picture` sends only opaque canvases this way.
            const Rgba& p = canvas.At(x, y);
            row[size_t(x) * 3] = Quantise(p.r, x, y, 0);
            row[size_t(x) * 3 + 1] = Quantise(p.g, x, y, 1);
            row[size_t(x) * 3 + 2] = Quantise(p.b, x, y, 2);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

void WriteWav(const fs::path& file, const std::vector<float>& samples, int rate, int channels)
{
    std::string bytes;
    // Both helpers put the low byte first, as WAV requires, whatever the host's byte order:
    // 0x01020304 is stored as 04 03 02 01.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        bytes += char(v & 255);
        bytes += char(v >> 8);
    };
    // `samples` already counts every channel's values, so two bytes each is the whole size.
    uint32_t dataSize = uint32_t(samples.size() * 2);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + dataSize);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    bytes += "data";
    u32(dataSize);
    for (float s : samples) {
        // Clamping first keeps the scaled value within -32767 to 32767, so the conversion to 16
        // bits cannot overflow.
        float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        u16(uint16_t(int16_t(std::lround(c * 32767))));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace datagen
