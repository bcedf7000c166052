/*
 * Converts text between Windows-1251 bytes, UTF-16 units and UTF-8, and changes letter case
 * without asking a locale. Bytes become units by arithmetic and a small table; the way back uses a
 * larger table filled from that same mapping, so the two directions agree. UTF-8 and 1251 meet
 * only through wide text, and the 1251 case functions likewise borrow the wide ones. Bad input
 * never stops a conversion: it turns into U+FFFD or the caller's replacement character.
 */
#include "platform/CodePage.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Upper half of code page 1251 from 0x80 to 0xBF; 0xC0..0xFF are U+0410..U+044F in order.
// 0x98 is the one byte the code page leaves undefined.
constexpr std::array<uint16_t, 64> kHighTable = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
};

// Reverse table over the units the code page reaches (all are below 0x2200); 0 = no byte.
struct ReverseTable {
    // The highest unit in kHighTable apart from U+FFFD is 0x2122, so this size covers them; a new
    // entry at or above it would be written out of bounds by the constructor.
    static constexpr size_t kSize = 0x2200;
    std::array<uint8_t, kSize> bytes{};
    ReverseTable()
    {
        // Starts at 0x80 because UnitToCp1251 answers ASCII itself. No stored byte is therefore 0,
        // which leaves 0 free to mean "no byte".
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const wchar_t unit = Cp1251ToUnit(static_cast<unsigned char>(b));
            // Byte 0x98 yields U+FFFD, an index far past the array, so it has to be skipped here.
            if (unit != kReplacement)
                bytes[static_cast<size_t>(unit)] = static_cast<uint8_t>(b);
        }
    }
};

const ReverseTable& Reverse()
{
    // Built on the first call, with the language's guarantee that concurrent first callers wait
    // for it, and only read afterwards.
    static const ReverseTable table;
    return table;
}

bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Does not check `cp`: the caller must already have ruled out surrogates and values above
// 0x10FFFF. For example U+0416 takes the second branch and gives 0xD0 0x96.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Writes a surrogate pair above 0xFFFF even where wchar_t is 32 bits wide, so wide text holds
// UTF-16 units on every platform. U+1F600 leaves 0xF600 after the subtraction and becomes 0xD83D
// 0xDE00.
void AppendUnits(std::wstring& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<wchar_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Blocks where each capital letter is followed by its small letter; `upperIsEven` tells whether
// the capitals sit on even or on odd code points.
bool IsAlternatingSmall(uint32_t c, bool upperIsEven) { return ((c & 1) == 0) != upperIsEven; }
// With capitals on even points 0x461 becomes 0x460; with capitals on odd points 0x13A becomes
// 0x139. A capital comes back unchanged.
wchar_t AlternatingToUpper(uint32_t c, bool upperIsEven)
{
    return static_cast<wchar_t>(IsAlternatingSmall(c, upperIsEven) ? c - 1 : c);
}
// Each range passed in must end on a small letter, or adding 1 to its last capital would step
// outside the block.
wchar_t AlternatingToLower(uint32_t c, bool upperIsEven)
{
    return static_cast<wchar_t>(IsAlternatingSmall(c, upperIsEven) ? c : c + 1);
}

} // namespace

wchar_t Cp1251ToUnit(unsigned char byte)
{
    if (byte < 0x80)
        return static_cast<wchar_t>(byte);
    if (byte >= 0xC0)
        return static_cast<wchar_t>(0x0410 + (byte - 0xC0));
    // The two tests above leave 0x80..0xBF, so the index stays within 0..63.
    return static_cast<wchar_t>(kHighTable[byte - 0x80]);
}

// `byte` is written only when the answer is true; callers must not read it otherwise.
bool UnitToCp1251(wchar_t unit, unsigned char& byte)
{
    // Where wchar_t is signed, a negative value becomes a huge one here and is turned away by the
    // bound check below.
    const auto u = static_cast<uint32_t>(unit);
    if (u < 0x80) {
        byte = static_cast<unsigned char>(u);
        return true;
    }
    if (u >= ReverseTable::kSize)
        return false;
    const uint8_t b = Reverse().bytes[u];
    if (b == 0)
        return false;
    byte = b;
    return true;
}

std::wstring Cp1251ToWide(std::string_view narrow)
{
    std::wstring out;
    out.reserve(narrow.size());
    // The cast to unsigned char matters: a signed char from the upper half would otherwise be
    // widened as a negative number.
    for (char c : narrow)
        out += Cp1251ToUnit(static_cast<unsigned char>(c));
    return out;
}

std::string WideToCp1251(std::wstring_view wide, char replacement)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        unsigned char b;
        if (UnitToCp1251(wide[i], b)) {
            out += static_cast<char>(b);
        } else {
            out += replacement;
            // A surrogate pair is one character: one replacement for both units.
            if (IsHighSurrogate(static_cast<uint32_t>(wide[i])) && i + 1 < wide.size()
                && IsLowSurrogate(static_cast<uint32_t>(wide[i + 1]))) {
                // Skips the low half as well. A surrogate without its partner gets a replacement
                // of its own.
                ++i;
            }
        }
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    // Enough for any input: no sequence yields more units than it has bytes, and four bytes give
    // two units at most.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out += static_cast<wchar_t>(b0);
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        uint32_t minimum;
        // 0xC0 and 0xC1 could only begin overlong forms and bytes from 0xF5 up would exceed
        // U+10FFFF, so they fall to the last branch together with stray continuation bytes.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // Counts the bytes accepted so far, the lead byte included, so the skip after an error
        // always moves forward.
        size_t used = 1;
        bool valid = true;
        for (; used < length; ++used) {
            if (i + used >= n) {
                valid = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[i + used]);
            // The byte that breaks a sequence is not consumed: 0xD0 0x41 gives U+FFFD and then
            // 'A'.
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Rejects well-shaped sequences with forbidden values: 0xE0 0x80 0x80 is overlong, 0xED
        // 0xA0 0x80 is a surrogate, 0xF4 0x90 0x80 0x80 is 0x110000. All their bytes were
        // accepted, so the whole sequence becomes one replacement.
        if (valid && (cp < minimum || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp))) {
            valid = false;
        }
        if (!valid) {
            // One replacement for the broken sequence; resume at the first byte that did not fit.
            out += kReplacement;
            i += used;
            continue;
        }
        AppendUnits(out, cp);
        i += length;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    // Only a starting size: a Cyrillic unit takes two bytes, and the string grows as needed.
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t u = static_cast<uint32_t>(wide[i]);
        if (IsHighSurrogate(u) && i + 1 < wide.size() && IsLowSurrogate(static_cast<uint32_t>(wide[i + 1]))) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(wide[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u) || u > 0x10FFFF) {
            // Keeps the output valid UTF-8 when a surrogate stands alone or a 32-bit wchar_t holds
            // too large a value.
            u = kReplacement;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view narrow) { return WideToUtf8(Cp1251ToWide(narrow)); }

// A malformed sequence passes through as U+FFFD, which has no 1251 byte, so it ends as
// `replacement` just like an unmappable character.
std::string Utf8ToCp1251(std::string_view utf8, char replacement)
{
    return WideToCp1251(Utf8ToWide(utf8), replacement);
}

wchar_t ToUpperWide(wchar_t c)
{
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') ? static_cast<wchar_t>(u - 32) : c;
    // 0xF7 is the division sign, sitting among the letters; its counterpart 0xD7, the
    // multiplication sign, is left out in ToLowerWide.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<wchar_t>(u - 32);
    if (u == 0xFF)
        return static_cast<wchar_t>(0x178);
    if (u >= 0x100 && u <= 0x12F)
        return AlternatingToUpper(u, true);
    // The gaps between the ranges are deliberate to the arithmetic: 0x130, 0x131, 0x138 and 0x149
    // have no neighbour as their case partner and come back unchanged.
    if (u >= 0x132 && u <= 0x137)
        return AlternatingToUpper(u, true);
    if (u >= 0x139 && u <= 0x148)
        return AlternatingToUpper(u, false);
    if (u >= 0x14A && u <= 0x177)
        return AlternatingToUpper(u, true);
    if (u >= 0x179 && u <= 0x17E)
        return AlternatingToUpper(u, false);
    if (u >= 0x430 && u <= 0x44F)
        return static_cast<wchar_t>(u - 0x20);
    // This row's capitals lie 0x50 lower, not 0x20: 0x451 becomes 0x401.
    if (u >= 0x450 && u <= 0x45F)
        return static_cast<wchar_t>(u - 0x50);
    if (u >= 0x460 && u <= 0x481)
        return AlternatingToUpper(u, true);
    if (u >= 0x48A && u <= 0x4BF)
        return AlternatingToUpper(u, true);
    // 0x4C0 and 0x4CF are a pair at a distance, which shifts the letters between them to capitals
    // on odd points.
    if (u == 0x4CF)
        return static_cast<wchar_t>(0x4C0);
    if (u >= 0x4C1 && u <= 0x4CE)
        return AlternatingToUpper(u, false);
    if (u >= 0x4D0 && u <= 0x52F)
        return AlternatingToUpper(u, true);
    return c;
}

// Uses the same ranges as ToUpperWide in the other direction; a change to one needs the matching
// change in the other.
wchar_t ToLowerWide(wchar_t c)
{
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? static_cast<wchar_t>(u + 32) : c;
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<wchar_t>(u + 32);
    if (u == 0x178)
        return static_cast<wchar_t>(0xFF);
    if (u >= 0x100 && u <= 0x12F)
        return AlternatingToLower(u, true);
    if (u >= 0x132 && u <= 0x137)
        return AlternatingToLower(u, true);
    if (u >= 0x139 && u <= 0x148)
        return AlternatingToLower(u, false);
    if (u >= 0x14A && u <= 0x177)
        return AlternatingToLower(u, true);
    if (u >= 0x179 && u <= 0x17E)
        return AlternatingToLower(u, false);
    if (u >= 0x410 && u <= 0x42F)
        return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x400 && u <= 0x40F)
        return static_cast<wchar_t>(u + 0x50);
    if (u >= 0x460 && u <= 0x481)
        return AlternatingToLower(u, true);
    if (u >= 0x48A && u <= 0x4BF)
        return AlternatingToLower(u, true);
    if (u == 0x4C0)
        return static_cast<wchar_t>(0x4CF);
    if (u >= 0x4C1 && u <= 0x4CE)
        return AlternatingToLower(u, false);
    if (u >= 0x4D0 && u <= 0x52F)
        return AlternatingToLower(u, true);
    return c;
}

// Upper-half bytes go through the wide form: 0xB8 becomes 0x451, then 0x401, then 0xA8. When the
// result has no byte, as for 0x98, the character is returned as it was.
char ToUpper1251(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
        return (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : c;
    unsigned char out;
    return UnitToCp1251(ToUpperWide(Cp1251ToUnit(b)), out) ? static_cast<char>(out) : c;
}

char ToLower1251(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
        return (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : c;
    unsigned char out;
    return UnitToCp1251(ToLowerWide(Cp1251ToUnit(b)), out) ? static_cast<char>(out) : c;
}

} // namespace platform
