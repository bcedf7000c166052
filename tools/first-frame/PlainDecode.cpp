/*
 * Collects the picture files that the sample level's tables name and times how long libpng and
 * libjpeg take to decode them to 32-bit pixels. FirstLevelPictures turns the tables into paths;
 * DecodeAll goes through such a list, choosing a decoder by extension and filling one shared pixel
 * buffer that each picture overwrites. Both decoders leave a library error by a long jump back to
 * their own cleanup, and one failure ends the whole timing with a negative result.
 */
#include "tools/first-frame/PlainDecode.h"

#include "tools/datagen/Clutter.h"
#include "tools/datagen/SampleLevel.h"

#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <png.h>
#include <set>

namespace firstframe {

namespace {

using namespace datagen::sample_level;

bool DecodePng(const std::string& file, std::vector<uint32_t>& pixels)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Declared before the jump point: a failing decode jumps back over no live object.
    std::vector<png_bytep> rows;
    bool done = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, in);
        png_read_info(png, info);
        // These transformations bring palette, grey, 16-bit and transparent pictures alike to four
        // bytes a pixel; the filler adds 0xFF only where there is no alpha. With blue first, a
        // pixel of red 0x12, green 0x34 and blue 0x56 is stored as 56 34 12 FF, which a
        // little-endian machine reads as 0xFF123456.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        pixels.assign(static_cast<size_t>(width) * height, 0);
        // The row pointers lead straight into pixels, so it must not be resized again until the
        // image is read.
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * width);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        done = true;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(in);
    return done;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The cast from the manager back to JpegErrors holds only while manager is its first member.
// libjpeg expects error_exit not to return, and its own version would end the process.
void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

bool DecodeJpeg(const std::string& file, std::vector<uint32_t>& pixels)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    std::vector<unsigned char> row;
    bool done = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, in);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        pixels.assign(static_cast<size_t>(info.output_width) * info.output_height, 0);
        row.resize(static_cast<size_t>(info.output_width) * 3);
        while (info.output_scanline < info.output_height) {
            unsigned char* line = row.data();
            // Taken before the read, which moves output_scanline on; taken afterwards, it would
            // put the first row at index 1.
            const JDIMENSION y = info.output_scanline;
            jpeg_read_scanlines(&info, &line, 1);
            uint32_t* out = pixels.data() + static_cast<size_t>(y) * info.output_width;
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                out[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
        }
        jpeg_finish_decompress(&info);
        done = true;
    }
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return done;
}

} // namespace

std::vector<std::string> FirstLevelPictures(const std::string& data)
{
    // A set, so that a picture named by several tables is decoded and timed once.
    std::set<std::string> names;
    for (const Backdrop& backdrop : kBackdrops)
        names.insert(backdrop.object);
    // The study's things: every kind that suits it, and the valley's pines.
    for (const datagen::clutter::Kind& kind : datagen::clutter::kKinds)
        if (kind.rooms & datagen::clutter::kStudy)
            names.insert(kind.picture);
    names.insert(kPine);
    // A place without an object is skipped, as its empty name would add the path gui/objects/.png
    // to the list.
    for (const PlaceSpec& place : kPlaces)
        if (*place.object != '\0')
            names.insert(place.object);
    for (const ChestState& state : kChestStates)
        names.insert(state.presentation);
    std::vector<std::string> files;
    const std::filesystem::path objects = std::filesystem::path(data) / "gui/objects";
    const auto add = [&](const std::filesystem::path& base) {
        for (const char* extension : {".png", ".jpg"})
            if (std::filesystem::exists(base.string() + extension)) {
                files.push_back(base.string() + extension);
                return;
            }
        files.push_back(base.string() + ".png"); // missing: DecodeAll names it
    };
    for (const std::string& name : names)
        add(objects / name);
    add(objects / "shadows" / kClutterShadow);
    return files;
}

double DecodeAll(const std::vector<std::string>& files, std::string& error)
{
    std::vector<uint32_t> pixels;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : files) {
        // Whatever does not end in lower-case .jpg goes to the PNG decoder.
        const bool jpeg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
        if (!(jpeg ? DecodeJpeg(file, pixels) : DecodePng(file, pixels))) {
            error = "cannot decode " + file;
            return -1;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace firstframe
