// The image readers on generated files: each format's variants, and damaged files.
#include "ImageFixtures.h"
#include "engine/resources/ImageLib.h"
#include "platform/J2kCodec.h"
#include "tests/platform/J2kTestEncoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <memory>
#include <png.h>

using namespace brakken_test;

namespace {

using ImagePtr = std::unique_ptr<ImageLib::Image>;

// Each value is 0xAARRGGBB, and the tests lay the six out as 3 x 2. The alphas mix opaque, partial
// and zero. 0x00708090 has zero alpha but a colour of its own, so a reader or writer that clears
// the colour of transparent pixels fails the exact comparisons.
const std::vector<uint32_t> kPixels = {0x80102030, 0xFF405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF};

// The reader returns a raw pointer that the caller owns. Wrapping it at once frees the image
// however the test ends, and a refusal arrives as an empty pointer that can be compared with
// nullptr.
ImagePtr Read(ImageLib::Image* (*reader)(const uint8_t*, size_t), const std::string& bytes)
{
    return ImagePtr(reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Copies width times height words in row order, so whole pictures compare with one EXPECT_EQ. The
// image must exist, which is why callers check for null first.
std::vector<uint32_t> Pixels(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.mBits, image.mBits + image.mWidth * image.mHeight);
}

// A PNG through libpng's own writer, for the colour types our writer never makes.
std::string RawPng(int width, int height, int colorType, int bitDepth, bool interlaced,
    const std::vector<std::vector<uint8_t>>& rows, const std::vector<png_color>& palette = {},
    const std::vector<uint8_t>& trns = {})
{
    std::string out;
    // With null error callbacks libpng uses its default handler, which does not return here after
    // an error. Callers must therefore pass a colour type and bit depth that the PNG format allows
    // together.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The address of out travels as the io pointer and comes back through png_get_io_ptr, so each
    // block libpng produces is appended to the string. Nothing is held back in between, so the
    // flush callback has no work.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, width, height, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency have to be set before png_write_info, because that call emits
    // the chunks that precede the pixel data.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // The bytes are alphas for the first palette entries, and entries beyond them stay opaque. The
    // null last argument means that only palette images can use this parameter, as grey and RGB
    // images need a transparent colour there.
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // Each inner vector is one row packed as PNG stores it: 16-bit samples high byte first, pixels
    // under 8 bits filled from the high bit. The cast only satisfies libpng's non-const row type.
    for (auto& r : rows)
        pointers.push_back(const_cast<png_bytep>(r.data()));
    // This call runs all seven Adam7 passes itself when the image is interlaced, so the rows are
    // handed over once, complete and in normal order.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string GreyJpeg(int width, int height, uint8_t value)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes jpeg_mem_dest allocate the output itself and enlarge it as
    // needed. The block then belongs to this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults are derived from in_color_space, so the input format has to be filled in before
    // this call, and the quality set after it.
    jpeg_set_defaults(&info);
    // Quality 100 brings the quantisation steps down to 1, so a flat grey comes back almost
    // unchanged and the reader's test can use a narrow tolerance.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width), value);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop. The same row
    // buffer serves for every line because the picture has a single value.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing flushes the last bytes and stores the final buffer address and size, so neither
    // may be used before this.
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the memory destination's buffer, so it is freed here,
    // after its contents were copied to out.
    std::free(buffer);
    return out;
}

} // namespace

TEST(TgaReader, OrientationAndHeaderFields)
{
    struct Case {
        const char* name;
        TgaOptions options;
        bool loads;
    };
    // Every case that loads expects kPixels in the same order. The reader must therefore turn
    // bottom-up rows round, leave top-down rows alone, and step over the id and colour map to find
    // the first pixel. The other cases change one header field each and must give no image.
    const Case cases[] = {
        {"bottom-up", {}, true},
        {"top-down", {2, 32, true, "", 0}, true},
        {"image id and colour map skipped", {2, 32, false, "an id", 3}, true},
        {"24 bits", {2, 24, false, "", 0}, false},
        {"run-length type", {10, 32, false, "", 0}, false},
        {"colour-mapped type", {1, 32, false, "", 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Read(ImageLib::ReadTGAImage, MakeTga(kPixels, 3, 2, c.options));
        ASSERT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(image->mWidth, 3);
            EXPECT_EQ(image->mHeight, 2);
            EXPECT_EQ(Pixels(*image), kPixels);
        }
    }
}

TEST(GifReader, DecodesTablesTransparencyAndInterlace)
{
    // A 16 x 9 picture with runs (so the code table grows) over a 5-colour palette.
    const int w = 16, h = 9;
    // Row 0 is 0,0,0,1,1,1 and so on, and each following row is shifted by one index. Neighbouring
    // rows therefore differ, and rows put in the wrong place by the interlace passes show up.
    std::vector<uint8_t> indices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices.push_back(static_cast<uint8_t>(((x / 3) + y) % 5));
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    struct Case {
        const char* name;
        GifOptions options;
    };
    // A transparent index of -1 means none: the stored indices are unsigned bytes, so the
    // comparison in the loop below cannot match it.
    const Case cases[] = {
        {"plain", {}},
        {"GIF87a", {false, -1, false, "87a"}},
        {"interlaced", {true, -1, false, "89a"}},
        {"local table", {false, -1, true, "89a"}},
        {"transparent index 2", {false, 2, false, "89a"}},
        {"transparent index 0, interlaced", {true, 0, false, "89a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Read(ImageLib::ReadGIFImage, MakeGif(indices, w, h, palette, c.options));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->mWidth, w);
        ASSERT_EQ(image->mHeight, h);
        for (int i = 0; i < w * h; ++i) {
            // A transparent pixel must be zero in all four channels, not just in alpha. With index
            // 2 transparent, its palette colour 0x00FF00 is expected as 0x00000000 and not as
            // 0x0000FF00.
            const uint32_t want
                = indices[i] == c.options.transparentIndex ? 0x00000000u : 0xFF000000u | palette[indices[i]];
            ASSERT_EQ(image->mBits[i], want) << "pixel " << i;
        }
    }
}

TEST(GifReader, MinimumCodeSizeOneWidensItsCodes)
{
    // Two colours with codes of 2 bits at first: the first free code (4) already needs 3 bits.
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    // In LZW terms, size 1 gives literals 0 and 1, clear code 2 and end code 3. The short picture
    // covers the first widening, and the longer one keeps adding codes after it.
    const std::vector<std::vector<uint8_t>> pictures = {
        {0, 1, 0, 1, 0, 0, 1, 1},
        {0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1},
    };
    for (const std::vector<uint8_t>& indices : pictures) {
        const int w = static_cast<int>(indices.size());
        GifOptions options;
        options.minCodeSize = 1;
        ImagePtr image = Read(ImageLib::ReadGIFImage, MakeGif(indices, w, 1, palette, options));
        ASSERT_NE(image, nullptr);
        // Both rows are turned into text so that a failure prints them side by side. A pixel that
        // is neither opaque white nor opaque black becomes a dot and can't match.
        std::string got, want;
        for (int i = 0; i < w; ++i) {
            got += image->mBits[i] == 0xFFFFFFFFu ? '1' : image->mBits[i] == 0xFF000000u ? '0' : '.';
            want += static_cast<char>('0' + indices[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(got, want);
    }
}

TEST(GifReader, InterlacedHeightTwoFillsRowsInPassOneAndFour)
{
    // Pass one takes rows 0, 8, 16 and so on, pass two starts at row 4, pass three at row 2 and
    // pass four at row 1. With two rows, passes two and three are empty, and the reader must skip
    // them without using up pixel data.
    const std::vector<uint8_t> indices = {1, 1, 2, 2};
    ImagePtr image = Read(ImageLib::ReadGIFImage, MakeGif(indices, 2, 2, {0, 0xFF0000, 0x00FF00}, {true}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}));
}

TEST(GifReader, IndicesOutsideTheTableAndMissingDataAreTransparent)
{
    // Indices 0..3 with only 2 palette entries given: the file's table is padded to 2 entries
    // for 1 bit; code size 2 lets indices 2 and 3 appear anyway.
    const std::vector<uint8_t> indices = {0, 1, 2, 3};
    std::string gif = MakeGif(indices, 2, 2, {0x111111, 0x222222});
    ImagePtr image = Read(ImageLib::ReadGIFImage, gif);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF111111, 0xFF222222, 0, 0}));

    // Cut in the middle of the image data: the image comes, its undecoded pixels transparent.
    std::vector<uint8_t> many(64 * 64, 1);
    std::string big = MakeGif(many, 64, 64, {0x111111, 0x222222});
    // Dropping 20 bytes loses the trailer and the end of the code data. The first pixel was
    // decoded before the cut and keeps its colour, while the last was not reached and stays 0.
    ImagePtr partial = Read(ImageLib::ReadGIFImage, big.substr(0, big.size() - 20));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->mBits[0], 0xFF222222u);
    EXPECT_EQ(partial->mBits[64 * 64 - 1], 0u);
}

TEST(GifReader, RefusesBadHeadersAndSizes)
{
    const std::string good = MakeGif({1, 1, 1, 1}, 2, 2, {0, 0xFFFFFF});
    // The signature and screen descriptor take 13 bytes. The colour table after them holds only
    // 0x00 and 0xFF, so it can't be mistaken for the comma that opens the image descriptor.
    const size_t descriptor = good.find(',', 13);
    // Overwrites as many bytes as it is given, so the length and all later offsets stay as they
    // were and each case damages one field only.
    auto patched = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Counted from the comma, left and top take bytes 1 to 4, width 5 and 6, height 7 and 8, flags
    // 9, and the code size follows at 10. The zero width needs an explicit length because a plain
    // literal would end at its first zero byte. 0xFFFF is -1 as a signed 16-bit height.
    const std::pair<const char*, std::string> cases[] = {
        {"signature", patched(0, "GIF88")},
        {"zero width", patched(descriptor + 5, std::string("\0\0", 2))},
        {"negative height", patched(descriptor + 7, "\xFF\xFF")},
        {"code size 12", patched(descriptor + 10, "\x0C")},
        {"trailer before image", good.substr(0, descriptor) + ";"},
        {"no image", good.substr(0, descriptor)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(ImageLib::ReadGIFImage, bytes), nullptr);
    }
}

TEST(PngReader, ColourTypesBecomeEightBitArgb)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> want;
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // Samples of 16 bits keep their high byte, so grey 0x1234 becomes 0x12. In the 1-bit row 0x80
    // only the top bit is set, giving white then black, and the other six bits are padding. The
    // single transparency byte 0x40 applies to palette entry 0 and leaves entry 1 opaque. The
    // interlaced picture has nine different values, so any misplaced pixel is seen.
    const Case cases[] = {
        {"palette with transparency", RawPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1}}, palette, {0x40}),
            {0x40FF0000, 0xFF0000FF}},
        {"grey 16-bit", RawPng(2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0x12, 0x34, 0xFF, 0xFF}}),
            {0xFF121212, 0xFFFFFFFF}},
        {"grey 1-bit", RawPng(2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0x80}}), {0xFFFFFFFF, 0xFF000000}},
        {"RGB", RawPng(1, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3}}), {0xFF010203}},
        {"RGBA 16-bit", RawPng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {{1, 0, 2, 0, 3, 0, 4, 0}}), {0x04010203}},
        {"interlaced", RawPng(3, 3, PNG_COLOR_TYPE_GRAY, 8, true, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
            {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404, 0xFF050505, 0xFF060606, 0xFF070707, 0xFF080808,
                0xFF090909}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Read(ImageLib::ReadPNGImage, c.bytes);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), c.want);
    }
}

TEST(PngWriter, WrittenImageReadsBackIdentical)
{
    ImageLib::Image image(3, 2);
    std::copy(kPixels.begin(), kPixels.end(), image.mBits);
    std::string bytes;
    ASSERT_TRUE(ImageLib::EncodePNGImage(&image, bytes));
    ImagePtr back = Read(ImageLib::ReadPNGImage, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixels(*back), kPixels);
}

TEST(JpegReader, GreyAndColourImagesAreOpaque)
{
    ImagePtr grey = Read(ImageLib::ReadJPEGImage, GreyJpeg(8, 8, 0x80));
    ASSERT_NE(grey, nullptr);
    // A grey source must give three equal channels exactly. Only the level itself may drift, by at
    // most 2, because JPEG is lossy.
    for (uint32_t p : Pixels(*grey)) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x80, 2);
    }

    ImageLib::Image colour(16, 16);
    std::fill(colour.mBits, colour.mBits + 256, 0x00C04020u); // alpha is dropped by the writer
    std::string bytes;
    ASSERT_TRUE(ImageLib::EncodeJPEGImage(&colour, bytes));
    ImagePtr back = Read(ImageLib::ReadJPEGImage, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mWidth, 16);
    // Pixel 17 is column 1 of row 1 in a picture 16 wide. The channels may be off by 6, since the
    // colour is converted to luma and chroma and quantised on the way.
    const uint32_t p = back->mBits[17];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xC0, 6);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x40, 6);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x20, 6);
}

TEST(JpegReader, ShortFileIsCompletedAndEmptyFileGivesNone)
{
    ImageLib::Image noise(64, 64);
    // The unsigned product wraps modulo 2^32 and scatters the bits, so neighbouring pixels differ
    // widely. Such a picture compresses badly, which makes the file long enough for the 500 bytes
    // cut below to come from its pixel data.
    for (int i = 0; i < 64 * 64; ++i)
        noise.mBits[i] = static_cast<uint32_t>(i * 2654435761u);
    std::string whole;
    ASSERT_TRUE(ImageLib::EncodeJPEGImage(&noise, whole));
    EXPECT_EQ(Read(ImageLib::ReadJPEGImage, std::string()), nullptr);
    ImagePtr cut = Read(ImageLib::ReadJPEGImage, whole.substr(0, whole.size() - 500));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mWidth, 64);
}

// The codec, its entry points and the alpha flag are shared by the whole process. TearDown also
// runs after a failed ASSERT, so resetting them there keeps one test's settings out of the next.
class Jpeg2000Reader : public ::testing::Test {
protected:
    void SetUp() override { ImageLib::LoadJPEG2000Codec(); }
    void TearDown() override
    {
        ImageLib::FreeJPEG2000Codec();
        platform::RestoreJ2kEntryPoints();
        ImageLib::gIgnoreJPEG2000Alpha = true;
    }
};

TEST_F(Jpeg2000Reader, CodeStreamsAndJp2FilesDecodeAtFullSize)
{
    struct Case {
        const char* name;
        int components;
        bool jp2;
        bool ignoreAlpha;
    };
    const Case cases[] = {
        {"J2K RGB", 3, false, true},
        {"JP2 RGB", 3, true, true},
        {"JP2 grey", 1, true, true},
        {"JP2 RGBA kept", 4, true, false},
        {"J2K RGBA made opaque", 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is global and read during decoding, so it has to be set for each case before
        // the read.
        ImageLib::gIgnoreJPEG2000Alpha = c.ignoreAlpha;
        const std::string bytes = platform::test::EncodeJpeg2000(kPixels, 3, 2, c.components, c.jp2);
        ASSERT_FALSE(bytes.empty());
        ImagePtr image = Read(ImageLib::ReadJPEG2000Image, bytes);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->mWidth, 3);
        ASSERT_EQ(image->mHeight, 2);
        for (size_t i = 0; i < kPixels.size(); ++i) {
            uint32_t want = kPixels[i];
            // The one-component picture carries the low byte of each pixel. 0x80102030 gives 0x30,
            // spread to 0xFF303030.
            if (c.components == 1)
                want = (want & 0xFF) * 0x010101u | 0xFF000000u;
            // Only the case that keeps RGBA compares the stored alpha. There the first pixel must
            // still be 0x80102030, while in the others it becomes 0xFF102030 or the grey value.
            if (c.components == 3 || c.ignoreAlpha)
                want |= 0xFF000000u;
            EXPECT_EQ(image->mBits[i], want) << "pixel " << i;
        }
    }
}

TEST_F(Jpeg2000Reader, AMissingEntryPointOrUnloadedLibraryGivesNone)
{
    const std::string bytes = platform::test::EncodeJpeg2000(kPixels, 3, 2, 3, false);
    ImageLib::FreeJPEG2000Codec();
    EXPECT_EQ(Read(ImageLib::ReadJPEG2000Image, bytes), nullptr);

    ImageLib::LoadJPEG2000Codec();
    // The library is already loaded when the entry point disappears, so the failure is met during
    // the read and not during loading.
    platform::WithholdJ2kEntryPoint("_J2K_Decode@20");
    EXPECT_EQ(Read(ImageLib::ReadJPEG2000Image, bytes), nullptr);
    EXPECT_FALSE(ImageLib::IsJPEG2000CodecLoaded()); // freed once it proved unusable
    platform::RestoreJ2kEntryPoints();
    // Having the entry point back is not enough, because the failed read unloaded the library.
    // Reads give nothing until LoadJPEG2000Codec is called again.
    EXPECT_EQ(Read(ImageLib::ReadJPEG2000Image, bytes), nullptr);
}

// Every reader, on every prefix of a valid file and on files with one byte changed, either
// refuses or gives an image of the declared size, without reading past the bytes.
TEST(ImageReaders, DamagedFilesAreRefusedCleanly)
{
    ImageLib::LoadJPEG2000Codec();
    ImageLib::Image sample(12, 10);
    for (int i = 0; i < 120; ++i)
        sample.mBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x020305);
    std::string png, jpeg;
    ImageLib::EncodePNGImage(&sample, png);
    ImageLib::EncodeJPEGImage(&sample, jpeg);
    std::vector<uint32_t> samplePixels(sample.mBits, sample.mBits + 120);
    std::vector<uint8_t> indices(120);
    for (int i = 0; i < 120; ++i)
        indices[i] = static_cast<uint8_t>(i % 7);
    struct Format {
        const char* name;
        ImageLib::Image* (*reader)(const uint8_t*, size_t);
        std::string bytes;
        size_t headerSize; // a file cut inside this gives no image
    };
    // The TGA limit is its 18-byte header plus all 480 pixel bytes, so any shortened file is
    // refused. The GIF limit is 13 bytes of header, 24 for seven colours padded to eight, and 10
    // for the descriptor. A PNG is refused at every cut.
    const Format formats[] = {
        {"tga", ImageLib::ReadTGAImage, MakeTga(samplePixels, 12, 10), 18 + 12 * 10 * 4},
        {"gif", ImageLib::ReadGIFImage, MakeGif(indices, 12, 10, {1, 2, 3, 4, 5, 6, 7}), 13 + 24 + 10},
        {"png", ImageLib::ReadPNGImage, png, png.size()},
        {"jpeg", ImageLib::ReadJPEGImage, jpeg, 160},
        {"j2k", ImageLib::ReadJPEG2000Image, platform::test::EncodeJpeg2000(samplePixels, 12, 10, 3, false), 40},
        {"jp2", ImageLib::ReadJPEG2000Image, platform::test::EncodeJpeg2000(samplePixels, 12, 10, 3, true), 40},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        // The intact file has to load first. Otherwise a reader that refused everything would pass
        // the checks below.
        ASSERT_NE(Read(f.reader, f.bytes), nullptr);
        for (size_t n = 0; n < f.bytes.size(); ++n) {
            // Exact-size copies, so that the sanitiser sees any read past the end.
            std::unique_ptr<uint8_t[]> cut(new uint8_t[n + 1]);
            std::copy(f.bytes.begin(), f.bytes.begin() + static_cast<long>(n), cut.get());
            ImagePtr image(f.reader(cut.get(), n));
            if (n < f.headerSize) {
                EXPECT_EQ(image, nullptr) << "cut at " << n;
            } else if (image) {
                EXPECT_EQ(image->mWidth, 12);
            }
        }
        for (size_t at = 0; at < f.bytes.size(); ++at) {
            std::string damaged = f.bytes;
            // XOR with a non-zero value changes the byte whatever it held, so no round repeats the
            // intact file.
            damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
            ImagePtr image = Read(f.reader, damaged);
            if (image) {
                // The changed byte may lie in the size fields, so the width need not be 12 any
                // more. It only has to stay within the reader's limits.
                EXPECT_GT(image->mWidth, 0);
                EXPECT_LE(image->mWidth, ImageLib::kMaxImageSide);
            }
        }
    }
    ImageLib::FreeJPEG2000Codec();
}

TEST(ImageLibImage, TakeBitsHandsOverOnlyThePixelsTheImageMade)
{
    ImageLib::Image made(2, 2, false);
    for (uint32_t i = 0; i < 4; ++i)
        made.mBits[i] = 0xFF000000u + i;
    const uint32_t* pixels = made.mBits;
    std::unique_ptr<uint32_t[]> taken = made.TakeBits();
    // The same address must come back, which shows that the pixels were handed over and not
    // copied. The image gives up its pointer, so a second call has nothing to return.
    ASSERT_EQ(taken.get(), pixels);
    EXPECT_EQ(taken[3], 0xFF000003u);
    taken[4] = 0; // the spare word is there to be written
    EXPECT_EQ(made.mBits, nullptr);
    EXPECT_EQ(made.TakeBits(), nullptr);

    // Pixels lent by a caller stay the caller's.
    uint32_t lent[1] = {0xFF123456};
    ImageLib::Image borrowing;
    borrowing.mWidth = borrowing.mHeight = 1;
    borrowing.mBits = lent;
    EXPECT_EQ(borrowing.TakeBits(), nullptr);
    // Detaches the stack array before the image is destroyed, so its destructor finds no lent
    // pointer.
    borrowing.mBits = nullptr;
}
