/*
 * Builds complete image files in memory as byte strings, so a test can choose the header fields
 * itself. The TGA and GIF builders append header fields in file order, two-byte values low byte
 * first, and then the pixels; no state is kept between calls. For a GIF the path is palette,
 * headers, rows in stored order, then LZW codes cut into length-prefixed blocks. Inputs are not
 * checked: a pixel list must hold width x height entries, and GIF indices must fit the palette.
 */
#pragma once
// Small image files made in the tests: TGA and GIF by hand (with a real LZW encoder), PNG and
// JPEG variants through libpng and libjpeg.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brakken_test {

inline void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// The type and depth go into the header as given, while the pixels are written raw whatever the
// type says. The id's length is stored in one byte, so an id must stay within 255 characters.
struct TgaOptions {
    uint8_t imageType = 2;
    uint8_t bitsPerPixel = 32;
    bool topDown = false;
    std::string id; // image-ID field
    int colorMapEntries = 0; // entries of 24 bits
};

// A TGA of `argb` (rows top to bottom), stored bottom-up unless topDown.
inline std::string MakeTga(const std::vector<uint32_t>& argb, int width, int height, const TgaOptions& o = {})
{
    std::string s;
    s += static_cast<char>(o.id.size());
    s += static_cast<char>(o.colorMapEntries ? 1 : 0);
    s += static_cast<char>(o.imageType);
    Put16(s, 0);
    Put16(s, static_cast<unsigned>(o.colorMapEntries));
    s += static_cast<char>(o.colorMapEntries ? 24 : 0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, static_cast<unsigned>(width));
    Put16(s, static_cast<unsigned>(height));
    s += static_cast<char>(o.bitsPerPixel);
    // Bit 0x20 says the top row is stored first; the low bits give 8 alpha bits, whatever the
    // depth.
    s += static_cast<char>(o.topDown ? 0x28 : 0x08);
    s += o.id;
    // Filler of three bytes per entry, which a reader has to step over to reach the pixels.
    s.append(static_cast<size_t>(o.colorMapEntries) * 3, '\x7F');
    const int bytes = o.bitsPerPixel / 8;
    for (int r = 0; r < height; ++r) {
        // Bottom-up files start with the last row: with height 3, r = 0 takes row 2.
        const int row = o.topDown ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(row * width + x)];
            // Low byte first gives blue, green, red, alpha; 24 bits stop before alpha and 8 bits
            // keep blue alone.
            for (int b = 0; b < bytes; ++b)
                s += static_cast<char>((p >> (8 * b)) & 0xFF);
        }
    }
    return s;
}

// GIF LZW: the indices as codes with growing width, as GIF decoders expect.
inline std::string LzwEncode(const std::vector<uint8_t>& indices, int minCodeSize)
{
    // Codes below clear stand for single indices, clear + 1 ends the data and table entries start
    // at clear + 2. With minCodeSize 2 the indices 1 1 1 1 become the codes 4 1 6 1 5: entry 6 is
    // the pair 1 1, reused at once. Five codes of 3 bits fill two bytes.
    const int clear = 1 << minCodeSize;
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    int width = minCodeSize + 1;
    // Packs codes from the lowest bit up. At most 7 bits wait between calls, so a 12-bit code fits
    // the accumulator easily.
    auto emit = [&](int code) {
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    emit(clear);
    int prefix = -1;
    for (uint8_t c : indices) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        auto it = table.find({prefix, c});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        // GIF codes have at most 12 bits, so the table is restarted before its numbers reach 4096.
        // The clear code itself still goes out at the old width.
        if (next >= 4094) {
            emit(clear);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        } else {
            // A decoder adds each entry one code later than the encoder. Widening when entry 8 is
            // added, not when 7 is, therefore keeps both at 3 bits for the same codes.
            if (next >= (1 << width) && width < 12)
                ++width;
            table[{prefix, c}] = next++;
        }
        prefix = c;
    }
    if (prefix >= 0)
        emit(prefix);
    emit(clear + 1);
    // The last byte is padded with zero bits.
    if (bits > 0)
        out += static_cast<char>(acc & 0xFF);
    return out;
}

struct GifOptions {
    bool interlaced = false;
    int transparentIndex = -1; // a graphic control extension when >= 0
    bool localTable = false;
    std::string version = "89a";
    int minCodeSize = 0; // 0: the table's bits, at least 2
};

// A GIF of palette indices (rows top to bottom) with the colour table `palette` (0xRRGGBB,
// padded to a power of two).
inline std::string MakeGif(
    const std::vector<uint8_t>& indices, int width, int height, std::vector<uint32_t> palette, const GifOptions& o = {})
{
    // Three colours give 2 bits and a table of four; even a single colour gets a table of two.
    int bits = 1;
    while ((1u << bits) < palette.size())
        ++bits;
    palette.resize(size_t{1} << bits);
    // Bit 0x80 says a table follows; the low three bits hold its size as bits - 1.
    const uint8_t tableFlags = static_cast<uint8_t>(0x80 | (bits - 1));
    std::string table;
    for (uint32_t c : palette) {
        table += static_cast<char>((c >> 16) & 0xFF);
        table += static_cast<char>((c >> 8) & 0xFF);
        table += static_cast<char>(c & 0xFF);
    }
    std::string s = "GIF" + o.version;
    Put16(s, static_cast<unsigned>(width));
    Put16(s, static_cast<unsigned>(height));
    s += static_cast<char>(o.localTable ? 0 : tableFlags);
    s += '\0';
    s += '\0';
    if (!o.localTable)
        s += table;
    if (o.transparentIndex >= 0) {
        s += "\x21\xF9\x04";
        s += '\x01';
        Put16(s, 0);
        s += static_cast<char>(o.transparentIndex);
        s += '\0';
    }
    // The literal is split because a, b and c are hex digits and would be read as part of the \x03
    // escape. The closing zero is appended on its own, since += on a literal stops at the first
    // zero.
    s += "\x21\xFE\x03"
         "abc"; // a comment to skip
    s += '\0';
    s += ',';
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, static_cast<unsigned>(width));
    Put16(s, static_cast<unsigned>(height));
    uint8_t flags = o.interlaced ? 0x40 : 0;
    if (o.localTable)
        flags |= tableFlags;
    s += static_cast<char>(flags);
    if (o.localTable)
        s += table;
    // Rows in file order: interlaced files store them pass by pass.
    std::vector<uint8_t> ordered;
    std::vector<int> rows;
    if (o.interlaced) {
        // With height 8 the stored order is 0, 4, 2, 6, 1, 3, 5, 7.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < height; y += step[p])
                rows.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
    }
    for (int y : rows)
        ordered.insert(ordered.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    // GIF does not go below 2 here, so a two-colour table still starts with 3-bit codes.
    const int minCodeSize = o.minCodeSize > 0 ? o.minCodeSize : std::max(2, bits);
    s += static_cast<char>(minCodeSize);
    const std::string data = LzwEncode(ordered, minCodeSize);
    // A block's length is one byte: 300 bytes become blocks of 255 and 45, and a zero length ends
    // the list.
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        s += static_cast<char>(n);
        s += data.substr(i, n);
    }
    s += '\0';
    s += ';';
    return s;
}

} // namespace brakken_test
