/*
 * Builds text in a caller's buffer and closes it with a zero after each change, so it can be read
 * at any point. Text and numbers alike end in the Append that takes a length, which stops at the
 * capacity.
 */
#include "platform/crash/FixedText.h"

namespace platform::crash {

void FixedText::Truncate(size_t size)
{
    if (size < mSize) {
        mSize = size;
        mData[mSize] = '\0';
    }
}

FixedText& FixedText::Append(const char* text)
{
    if (text == nullptr)
        return *this;
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return Append(text, length);
}

FixedText& FixedText::Append(const char* text, size_t length)
{
    // Without any capacity there is no room even for the closing zero written below.
    if (mCapacity == 0)
        return *this;
    // One byte stays free for the zero: a capacity of 4 holds 3 characters.
    for (size_t i = 0; i < length && mSize + 1 < mCapacity; ++i)
        mData[mSize++] = text[i];
    mData[mSize] = '\0';
    return *this;
}

FixedText& FixedText::AppendDigits(uint64_t value, unsigned base, int minDigits, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The largest 64-bit value takes 20 decimal digits, so 24 suffice; padding stops there too.
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0);
    while (count < minDigits && count < 24)
        reversed[count++] = '0';
    char out[24];
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return Append(out, static_cast<size_t>(count));
}

FixedText& FixedText::AppendHex(uint64_t value, int minDigits, bool upper)
{
    return AppendDigits(value, 16, minDigits, upper);
}

FixedText& FixedText::AppendUnsigned(uint64_t value, int minDigits) { return AppendDigits(value, 10, minDigits, true); }

FixedText& FixedText::AppendDecimal(int64_t value, int minDigits)
{
    if (value < 0) {
        Append('-');
        // Negated as unsigned, because the lowest int64_t has no positive counterpart. The sign is
        // not counted in minDigits: -5 with 2 gives "-05".
        return AppendUnsigned(0 - static_cast<uint64_t>(value), minDigits);
    }
    return AppendUnsigned(static_cast<uint64_t>(value), minDigits);
}

void CopyText(char* out, size_t capacity, const char* text)
{
    if (capacity == 0)
        return;
    size_t i = 0;
    for (; text != nullptr && text[i] != '\0' && i + 1 < capacity; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

} // namespace platform::crash
