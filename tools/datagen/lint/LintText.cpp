/*
 * Turns a file's raw bytes into UTF-8, judging the encoding by the first two or three bytes, and
 * reads number pairs from the skin's texts.
 */
#include "tools/datagen/lint/LintText.h"

#include <cstdint>
#include <cstdio>

namespace datalint {
namespace {

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string DecodeText(const std::string& bytes, bool* hadBom)
{
    bool bom = false;
    std::string out;
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        bom = true;
        // The low byte comes first: 41 04 makes 0x0441, which AppendUtf8 writes as D1 81. An odd
        // last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            AppendUtf8(out, uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom = true;
        out = bytes.substr(3);
    } else {
        out = bytes;
    }
    if (hadBom != nullptr)
        *hadBom = bom;
    return out;
}

bool SkinPair(const std::string& text, int& a, int& b)
{
    float x = 0.0f, y = 0.0f;
    // Blanks in the format match none or many, so "3.9;-2" gives 3 and -2. On failure a and b stay
    // untouched.
    if (std::sscanf(text.c_str(), "%f ; %f", &x, &y) != 2)
        return false;
    a = static_cast<int>(x);
    b = static_cast<int>(y);
    return true;
}

} // namespace datalint
