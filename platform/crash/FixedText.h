#pragma once
// Text built in a buffer fixed in advance: usable inside a fault handler, where nothing may
// allocate. What does not fit is cut off.
#include <cstddef>
#include <cstdint>

namespace platform::crash {

class FixedText {
public:
    FixedText(char* storage, size_t capacity) : mData(storage), mCapacity(capacity) { Clear(); }
    FixedText(const FixedText&) = delete;
    FixedText& operator=(const FixedText&) = delete;

    void Clear()
    {
        mSize = 0;
        if (mCapacity > 0)
            mData[0] = '\0';
    }
    // Cuts the text back to `size` characters (no effect when it is shorter).
    void Truncate(size_t size);
    FixedText& Append(const char* text);
    FixedText& Append(const char* text, size_t length);
    FixedText& Append(char c) { return Append(&c, 1); }
    // Hexadecimal digits, at least `minDigits` of them (zero-padded), all that the value needs.
    FixedText& AppendHex(uint64_t value, int minDigits = 1, bool upper = true);
    FixedText& AppendDecimal(int64_t value, int minDigits = 1);
    FixedText& AppendUnsigned(uint64_t value, int minDigits = 1);

    const char* Data() const { return mData; }
    size_t Size() const { return mSize; }
    bool Full() const { return mSize + 1 >= mCapacity; }

private:
    FixedText& AppendDigits(uint64_t value, unsigned base, int minDigits, bool upper);

    char* mData;
    size_t mCapacity; // including the closing zero
    size_t mSize = 0;
};

// A FixedText with its own storage.
template <size_t N>
class FixedTextBuffer : public FixedText {
public:
    FixedTextBuffer() : FixedText(mStorage, N) { }

private:
    char mStorage[N];
};

// Copies `text` into `out` (at most `capacity` - 1 characters and a zero).
void CopyText(char* out, size_t capacity, const char* text);

} // namespace platform::crash
