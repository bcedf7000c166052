#include "engine/resources/XMLParser.h"

#include "engine/resources/PakInterface.h"
#include "engine/toolbox/TextHelpers.h"
#include "engine/toolbox/XmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace {

bool IsBlank(char16_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Characters the block scans may read past the end mark of the file's characters.
constexpr size_t kScanRoom = 16;

// The bytes a file is first read for: most of the game's files fit.
constexpr size_t kFirstRead = 64 * 1024;

bool IsSlash(const std::wstring& text) { return text.size() == 1 && text[0] == L'/'; }

// A tag name "!--": a blank after it makes the tag a comment.
bool IsCommentOpening(const std::wstring& name)
{
    return name.size() == 3 && name[0] == L'!' && name[1] == L'-' && name[2] == L'-';
}

bool EndsWith(const std::wstring& text, const wchar_t* tail, size_t n)
{
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// References are rare: most names pass unchanged. Names are short: searched here, not by a call.
void DecodeNameInPlace(std::wstring& name)
{
    if (std::find(name.begin(), name.end(), L'&') != name.end())
        DecodeXmlEntitiesInPlace(name);
}

} // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() { CloseFile(); }

void XMLParser::CloseFile()
{
    if (mFile != nullptr)
        PakClose(mFile);
    mFile = nullptr;
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    CloseFile();
    ReleaseBytes();
    mBytePos = 0;
    mPendingUnit = 0;
    mChars.reset();
    mUnits = nullptr;
    mCharCount = 0;
    mPos = 0;
    mPendingEndTag = false;
    mPushBack.clear();
    mFile = PakOpen(fileName.c_str(), "r");
    if (mFile == nullptr) {
        mLineNum = 0;
        Fail(L"Unable to open file " + NarrowToWide(fileName));
        return false;
    }
    // Room for the file's bytes as 16-bit units, one more unit for the end mark of the characters,
    // and room for scans that read whole blocks past it.
    auto roomFor = [](size_t bytes) { return std::make_unique_for_overwrite<char16_t[]>(bytes / 2 + 2 + kScanRoom); };
    // A small file is read at once, without asking its size first (each question is a call to the
    // system); a larger one is read on after its first part, into room for all of it.
    mStorage = roomFor(kFirstRead);
    mBytes = reinterpret_cast<unsigned char*>(mStorage.get());
    mByteCount = PakRead(mBytes, 1, kFirstRead, mFile);
    if (mByteCount == kFirstRead) {
        PakSeek(mFile, 0, SEEK_END);
        const long size = PakTell(mFile);
        PakSeek(mFile, static_cast<long>(kFirstRead), SEEK_SET);
        if (size > static_cast<long>(kFirstRead)) {
            const size_t bytes = static_cast<size_t>(size);
            std::unique_ptr<char16_t[]> storage = roomFor(bytes);
            std::memcpy(storage.get(), mStorage.get(), kFirstRead);
            mStorage = std::move(storage);
            mBytes = reinterpret_cast<unsigned char*>(mStorage.get());
            mByteCount += PakRead(mBytes + kFirstRead, 1, bytes - kFirstRead, mFile);
        }
    }
    // Everything is read: a parser kept for later parsing holds no file open.
    CloseFile();

    // The byte-order mark stays in place: the decoder itself drops it.
    mEncoding = ENCODING_SINGLE_BYTE;
    if (mByteCount >= 2 && ((mBytes[0] == 0xFF && mBytes[1] == 0xFE) || (mBytes[0] == 0xFE && mBytes[1] == 0xFF)))
        mEncoding = ENCODING_UTF16;
    else if (mByteCount >= 3 && mBytes[0] == 0xEF && mBytes[1] == 0xBB && mBytes[2] == 0xBF)
        mEncoding = ENCODING_UTF8;

    mFileName = fileName;
    mSection.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwap = false;
    DecodeAll();
    return true;
}

void XMLParser::Fail(const std::wstring& text)
{
    mErrorText = text;
    mHasFailed = true;
}

XMLParser::CharResult XMLParser::DecodeUtf8(char16_t& c)
{
    for (;;) {
        if (mBytePos >= mByteCount)
            return CHAR_END;
        const unsigned lead = mBytes[mBytePos++];
        if (lead < 0x80) {
            c = static_cast<char16_t>(lead);
            return CHAR_OK;
        }
        if ((lead & 0xC0) != 0xC0)
            return CHAR_ILLEGAL;
        // The first mask whose pattern the lead byte has tells the number of bytes that follow.
        static const unsigned kMasks[] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        int length = 0;
        unsigned mask = 0;
        for (int i = 1; i < 5; ++i)
            if ((lead & kMasks[i]) == ((kMasks[i] * 2) & kMasks[i])) {
                length = i;
                mask = kMasks[i];
                break;
            }
        if (length == 0)
            return CHAR_ILLEGAL;
        uint32_t code = lead & ~mask & 0xFF;
        unsigned first = 0;
        for (int i = 0; i < length; ++i) {
            if (mBytePos >= mByteCount)
                return CHAR_ILLEGAL;
            const unsigned next = mBytes[mBytePos++];
            if ((next & 0xC0) != 0x80)
                return CHAR_ILLEGAL;
            if (i == 0)
                first = next;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 1 && (lead & 0x3E) == 0)
            || (length == 2 && (lead & 0x1F) == 0 && (first & 0x20) == 0)
            || (length == 3 && (lead & 0x0F) == 0 && (first & 0x30) == 0)
            || (length == 4 && (lead & 0x07) == 0 && (first & 0x38) == 0)
            || (length == 5 && (lead & 0x03) == 0 && (first & 0x3C) == 0);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF)
            return CHAR_ILLEGAL;
        if (code == 0xFEFF && mFirstChar) {
            mFirstChar = false;
            continue;
        }
        if (code > 0xFFFF) {
            code -= 0x10000;
            c = static_cast<char16_t>(0xD800 | (code >> 10));
            mPendingUnit = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
            return CHAR_OK;
        }
        c = static_cast<char16_t>(code);
        return CHAR_OK;
    }
}

XMLParser::CharResult XMLParser::DecodeUtf16(char16_t& c)
{
    auto unitAt = [this](size_t at) {
        const unsigned unit = mBytes[at] | (mBytes[at + 1] << 8);
        return mByteSwap ? ((unit >> 8) | (unit << 8)) & 0xFFFF : unit;
    };
    for (;;) {
        if (mBytePos + 2 > mByteCount)
            return CHAR_END;
        const unsigned unit = unitAt(mBytePos);
        mBytePos += 2;
        if (mFirstChar) {
            mFirstChar = false;
            if (unit == 0xFEFF)
                continue;
            if (unit == 0xFFFE) {
                mByteSwap = true;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate must be followed by a low surrogate; the pair is kept as it is.
            if (mBytePos + 2 > mByteCount)
                return CHAR_END;
            const unsigned low = unitAt(mBytePos);
            if (low < 0xDC00 || low > 0xDFFF)
                return CHAR_END;
            mBytePos += 2;
            mPendingUnit = static_cast<char16_t>(low);
        }
        c = static_cast<char16_t>(unit);
        return CHAR_OK;
    }
}

// Carriage returns never reach the reader: the files were written to be read in text mode.
XMLParser::CharResult XMLParser::Decode(char16_t& c)
{
    if (mPendingUnit != 0) {
        c = mPendingUnit;
        mPendingUnit = 0;
        return CHAR_OK;
    }
    for (;;) {
        CharResult result;
        if (mEncoding == ENCODING_SINGLE_BYTE) {
            if (mBytePos >= mByteCount)
                return CHAR_END;
            c = static_cast<char16_t>(mBytes[mBytePos++]);
            result = CHAR_OK;
        } else if (mEncoding == ENCODING_UTF8) {
            result = DecodeUtf8(c);
        } else {
            result = DecodeUtf16(c);
        }
        if (result != CHAR_OK || c != u'\r')
            return result;
    }
}

// The whole file is decoded when it is opened; a bad sequence ends the characters there, and is
// reported when the reader reaches it.
void XMLParser::DecodeAll()
{
    if (mEncoding == ENCODING_SINGLE_BYTE) {
        // Every byte is its character: the bytes are read as they are, less carriage returns.
        mNarrow = true;
        unsigned char* bytes = mBytes;
        unsigned char* out = bytes;
        const unsigned char* p = bytes;
        const unsigned char* end = bytes + mByteCount;
        while (p < end) {
            const auto* cr = static_cast<const unsigned char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
            const unsigned char* stop = cr ? cr : end;
            if (out != p)
                std::memmove(out, p, static_cast<size_t>(stop - p));
            out += stop - p;
            p = cr ? cr + 1 : end;
        }
        mCharCount = static_cast<size_t>(out - bytes);
        // A quote after the end stops every run without a test for the end.
        bytes[mCharCount] = '"';
        mEndResult = CHAR_END;
        return;
    }
    mNarrow = false;
    const bool inPlace = mEncoding == ENCODING_UTF16 && mByteCount >= 2 && mBytes[0] == 0xFF && mBytes[1] == 0xFE;
    if (!inPlace) {
        // No more characters than bytes, and one more for a surrogate pair's second half.
        mChars = std::make_unique_for_overwrite<char16_t[]>(mByteCount + 1 + kScanRoom);
    }
    // A little-endian file's characters start after the byte-order mark, where they lie.
    char16_t* const first = inPlace ? mStorage.get() + 1 : mChars.get();
    char16_t* out = first;
    if (inPlace) {
        // Little-endian: each unit stays where it lies until a carriage return left out moves the
        // ones after it down (no unit is written after the one read next); plain units are taken
        // a block at a time, a unit that needs care takes the decoder.
        mBytePos = 2;
        mFirstChar = false;
        const size_t last = mByteCount & ~size_t(1);
        // While every character fits in one byte, the characters are written as bytes from where
        // the units start (byte i below unit i), to be read as a file of one byte a character is:
        // the same texts, from half the memory. The first character that does not fit turns the
        // bytes back into units, and the file is read in units.
        auto* const narrow = reinterpret_cast<unsigned char*>(first);
        unsigned char* narrowOut = narrow;
        char16_t held[2] = {0, 0}; // a character the decoder gave that does not fit, and its low half
        bool toUnits = false;
        for (;;) {
#if defined(__SSE2__)
            // Sixteen units at a time while none is a carriage return or above 0xFF.
            const __m128i carriage = _mm_set1_epi16(0x0D), highByte = _mm_set1_epi16(static_cast<short>(0xFF00));
            const __m128i zero = _mm_setzero_si128();
            while (last - mBytePos >= 32) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mBytes + mBytePos));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mBytes + mBytePos + 16));
                const __m128i wide = _mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), highByte), zero);
                const __m128i care = _mm_or_si128(_mm_cmpeq_epi16(a, carriage), _mm_cmpeq_epi16(b, carriage));
                if (_mm_movemask_epi8(_mm_andnot_si128(care, wide)) != 0xFFFF)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(narrowOut), _mm_packus_epi16(a, b));
                narrowOut += 16;
                mBytePos += 32;
            }
#endif
            unsigned unit = 0;
            while (mBytePos < last) {
                unit = mBytes[mBytePos] | (mBytes[mBytePos + 1] << 8);
                if (unit == 0x0D || unit > 0xFF)
                    break;
                *narrowOut++ = static_cast<unsigned char>(unit);
                mBytePos += 2;
            }
            if (mBytePos < last && unit > 0xFF && (unit < 0xD800 || unit > 0xDFFF)) {
                toUnits = true; // read in units from here
                break;
            }
            char16_t c = 0;
            mEndResult = Decode(c);
            if (mEndResult != CHAR_OK)
                break;
            if (c > 0xFF || mPendingUnit != 0) {
                held[0] = c;
                held[1] = mPendingUnit;
                mPendingUnit = 0;
                toUnits = true;
                break;
            }
            *narrowOut++ = static_cast<unsigned char>(c);
        }
        if (!toUnits) {
            mNarrow = true;
            mCharCount = static_cast<size_t>(narrowOut - narrow);
            // A quote after the end stops every run without a test for the end.
            narrow[mCharCount] = '"';
            mBytes = narrow;
            mByteCount = 0;
            return;
        }
        // Back to units, from the last (unit i covers bytes 2i and 2i + 1, never below byte i).
        for (size_t i = static_cast<size_t>(narrowOut - narrow); i-- > 0;)
            first[i] = narrow[i];
        out = first + (narrowOut - narrow);
        for (char16_t c : held)
            if (c != 0)
                *out++ = c;
        for (;;) {
#if defined(__SSE2__)
            // Eight units at a time while none is a carriage return or a surrogate.
            const __m128i carriage = _mm_set1_epi16(0x0D), surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
            const __m128i surrogateSpan = _mm_set1_epi16(0x7FF), zero = _mm_setzero_si128();
            while (last - mBytePos >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mBytes + mBytePos));
                const __m128i care = _mm_or_si128(_mm_cmpeq_epi16(v, carriage),
                    _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, surrogate), surrogateSpan), zero));
                if (_mm_movemask_epi8(care) != 0)
                    break;
                if (reinterpret_cast<unsigned char*>(out) != mBytes + mBytePos)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
                out += 8;
                mBytePos += 16;
            }
#endif
            while (mBytePos < last) {
                const unsigned unit = mBytes[mBytePos] | (mBytes[mBytePos + 1] << 8);
                if (unit == 0x0D || (unit >= 0xD800 && unit <= 0xDFFF))
                    break;
                *out++ = static_cast<char16_t>(unit);
                mBytePos += 2;
            }
            char16_t c = 0;
            mEndResult = Decode(c);
            if (mEndResult != CHAR_OK)
                break;
            *out++ = c;
            if (mPendingUnit != 0) {
                *out++ = mPendingUnit;
                mPendingUnit = 0;
            }
        }
    } else {
        char16_t c;
        while ((mEndResult = Decode(c)) == CHAR_OK)
            *out++ = c;
    }
    mCharCount = static_cast<size_t>(out - first);
    // A quote after the end stops every run without a test for the end.
    first[mCharCount] = u'"';
    mUnits = first;
    if (inPlace) {
        mBytes = nullptr;
        mByteCount = 0;
    } else {
        ReleaseBytes();
    }
}

void XMLParser::ReleaseBytes()
{
    mStorage.reset();
    mBytes = nullptr;
    mByteCount = 0;
}

template <class CharT>
inline XMLParser::CharResult XMLParser::NextChar(const CharT* text, char16_t& c)
{
    if (!mPushBack.empty()) {
        c = mPushBack.back();
        mPushBack.pop_back();
        return CHAR_OK;
    }
    if (mPos < mCharCount) {
        c = static_cast<char16_t>(text[mPos++]);
        return CHAR_OK;
    }
    return mEndResult;
}

namespace {

// Characters that end a run outside quotes (bit 1), also between attributes (bit 2), and those
// that end a text (bit 4: as bit 1 but blanks go on).
struct StopTable {
    unsigned char stop[128] = {};
    constexpr StopTable()
    {
        for (int c = 0; c <= 0x20; ++c)
            stop[c] = 1 | 4;
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
            stop[c] = 1;
        for (int c : {'"', '<', '>'})
            stop[c] = 1 | 4;
        stop[static_cast<unsigned char>('=')] = 2;
    }
};
constexpr StopTable kStops;

// The first character from p on that stops for `mask` (the text ends with a quote, which stops).
template <class CharT>
inline const CharT* ScanTo(const CharT* p, unsigned char mask)
{
    for (;;) {
        const unsigned c = static_cast<unsigned>(*p);
        if (c < 128 && (kStops.stop[c] & mask))
            return p;
        ++p;
    }
}

// Where a text run from p on stops: at a control character other than a blank, a quote, "<" or
// ">" (ScanTo with mask 4; the text ends with a quote). Whole blocks are tested at once.
template <class CharT>
inline const CharT* TextEnd(const CharT* p)
{
#if defined(__SSE2__)
    constexpr bool kBytes = sizeof(CharT) == 1;
    auto set
        = [](int v) { return kBytes ? _mm_set1_epi8(static_cast<char>(v)) : _mm_set1_epi16(static_cast<short>(v)); };
    auto equal = [](__m128i a, __m128i b) { return kBytes ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b); };
    // a <= b, unsigned: a - b saturates to 0.
    auto atMost = [&](__m128i a, __m128i b) {
        return equal(kBytes ? _mm_subs_epu8(a, b) : _mm_subs_epu16(a, b), _mm_setzero_si128());
    };
    const __m128i below9 = set(8), controlStart = set(0x0E), controlSpan = set(0x1F - 0x0E);
    const __m128i quote = set('"'), less = set('<'), greater = set('>');
    for (;; p += 16 / sizeof(CharT)) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i control = atMost(kBytes ? _mm_sub_epi8(v, controlStart) : _mm_sub_epi16(v, controlStart), controlSpan);
        __m128i stops = _mm_or_si128(_mm_or_si128(atMost(v, below9), control),
            _mm_or_si128(equal(v, quote), _mm_or_si128(equal(v, less), equal(v, greater))));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0)
            return p + __builtin_ctz(mask) / sizeof(CharT);
    }
#else
    return ScanTo(p, 4);
#endif
}

// The characters from begin up to end, each widened into out; the line feeds among them are
// counted (mark 1), and a reference among them is noted (mark 2).
template <class CharT>
[[gnu::always_inline]] inline void Widen(
    wchar_t* out, const CharT* begin, const CharT* end, int& lines, bool* reference)
{
    unsigned marks = 0;
    const CharT* p = begin;
#if defined(__SSE2__)
    if constexpr (sizeof(CharT) == 1) {
        // Eight bytes at a time, widened by interleaving with zeros.
        const __m128i zero = _mm_setzero_si128(), feed = _mm_set1_epi8('\n'), ampersand = _mm_set1_epi8('&');
        __m128i seen = zero;
        for (; end - p >= 8; p += 8, out += 8) {
            __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            __m128i units = _mm_unpacklo_epi8(bytes, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(units, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(units, zero));
            seen = _mm_or_si128(seen,
                _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(bytes, feed), _mm_set1_epi8(1)),
                    _mm_and_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_set1_epi8(2))));
        }
        // The low eight bytes hold the marks; fold them into one.
        seen = _mm_or_si128(seen, _mm_srli_epi64(seen, 32));
        seen = _mm_or_si128(seen, _mm_srli_epi64(seen, 16));
        seen = _mm_or_si128(seen, _mm_srli_epi64(seen, 8));
        marks = static_cast<unsigned>(_mm_cvtsi128_si32(seen)) & 3;
    } else {
        // Eight units at a time, widened by interleaving with zeros.
        const __m128i zero = _mm_setzero_si128(), feed = _mm_set1_epi16('\n'), ampersand = _mm_set1_epi16('&');
        __m128i feeds = zero, ampersands = zero;
        for (; end - p >= 8; p += 8, out += 8) {
            __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(units, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(units, zero));
            feeds = _mm_or_si128(feeds, _mm_cmpeq_epi16(units, feed));
            ampersands = _mm_or_si128(ampersands, _mm_cmpeq_epi16(units, ampersand));
        }
        marks = (_mm_movemask_epi8(feeds) != 0 ? 1u : 0u) | (_mm_movemask_epi8(ampersands) != 0 ? 2u : 0u);
    }
#endif
    for (; p < end; ++p) {
        const unsigned c = static_cast<unsigned>(*p);
        marks |= (c == '\n' ? 1u : 0u) | (c == '&' ? 2u : 0u);
        *out++ = static_cast<wchar_t>(c);
    }
    if (marks & 1)
        lines += static_cast<int>(std::count(begin, end, CharT('\n')));
    if (reference && (marks & 2))
        *reference = true;
}

// The characters from begin up to end, widened after the caller's text.
template <class CharT>
[[gnu::always_inline]] inline void Append(
    std::wstring& target, const CharT* begin, const CharT* end, int& lines, bool* reference)
{
    const size_t old = target.size();
    target.resize(old + static_cast<size_t>(end - begin));
    Widen(target.data() + old, begin, end, lines, reference);
}

// The characters from begin up to end, widened in place of the caller's text: a text that was as
// long or longer is only cut, not filled first.
template <class CharT>
[[gnu::always_inline]] inline void Assign(
    std::wstring& target, const CharT* begin, const CharT* end, int& lines, bool* reference)
{
    target.resize(static_cast<size_t>(end - begin));
    Widen(target.data(), begin, end, lines, reference);
}

// The closing quote of a quoted run from begin on; the quote after the text's last character
// (`left` from begin) stops it at the latest.
template <class CharT>
inline const CharT* QuoteEnd(const CharT* begin, [[maybe_unused]] size_t left)
{
#if defined(__SSE2__)
    // Values are short: the first block mostly holds the quote. No block starts past the end
    // mark, and the scans may read a block beyond it.
    constexpr bool kBytes = sizeof(CharT) == 1;
    const __m128i quote = kBytes ? _mm_set1_epi8('"') : _mm_set1_epi16('"');
    for (const CharT* p = begin;; p += 16 / sizeof(CharT)) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask
            = static_cast<unsigned>(_mm_movemask_epi8(kBytes ? _mm_cmpeq_epi8(v, quote) : _mm_cmpeq_epi16(v, quote)));
        if (mask != 0)
            return p + __builtin_ctz(mask) / sizeof(CharT);
    }
#else
    if constexpr (sizeof(CharT) == 1)
        return static_cast<const CharT*>(std::memchr(begin, '"', left + 1));
    const CharT* p = begin;
    while (*p != '"')
        ++p;
    return p;
#endif
}

// Where a name or bare value from p on stops: ScanTo with mask 1, or 3 when "=" stops it too.
// Whole blocks are tested at once.
template <class CharT>
inline const CharT* RunEnd(const CharT* p, bool stopAtEquals)
{
#if defined(__SSE2__)
    constexpr bool kBytes = sizeof(CharT) == 1;
    auto set
        = [](int v) { return kBytes ? _mm_set1_epi8(static_cast<char>(v)) : _mm_set1_epi16(static_cast<short>(v)); };
    auto equal = [](__m128i a, __m128i b) { return kBytes ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b); };
    const __m128i space = set(0x20), quote = set('"'), less = set('<'), greater = set('>');
    // "=" where it stops the run, else a second quote.
    const __m128i equals = set(stopAtEquals ? '=' : '"');
    for (;; p += 16 / sizeof(CharT)) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // At most 0x20, unsigned: v - 0x20 saturates to 0.
        const __m128i low = equal(kBytes ? _mm_subs_epu8(v, space) : _mm_subs_epu16(v, space), _mm_setzero_si128());
        const __m128i stops = _mm_or_si128(_mm_or_si128(low, equal(v, quote)),
            _mm_or_si128(_mm_or_si128(equal(v, less), equal(v, greater)), equal(v, equals)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0)
            return p + __builtin_ctz(mask) / sizeof(CharT);
    }
#else
    return ScanTo(p, stopAtEquals ? 3 : 1);
#endif
}

// Inside quotes everything up to the closing quote, outside them everything but blanks, control
// characters, quotes, "<", ">" and, between attributes, "="; the number of characters taken.
template <class CharT>
[[gnu::always_inline]] inline size_t AppendRunOf(
    std::wstring& target, const CharT* begin, size_t left, bool inQuote, bool stopAtEquals, int& lines, bool* reference)
{
    const CharT* p = inQuote ? QuoteEnd(begin, left) : RunEnd(begin, stopAtEquals);
    Append(target, begin, p, lines, reference);
    return static_cast<size_t>(p - begin);
}

// Each run of blanks becomes one space when more of the text follows it, and is left pending when
// the text stops after it; a reference among the characters is noted. The number of characters
// taken.
template <class CharT>
size_t AppendTextOf(std::wstring& target, const CharT* begin, bool& spacePending, int& lines, bool& reference)
{
    const CharT* end = TextEnd(begin);
    const size_t old = target.size();
    target.resize(old + static_cast<size_t>(end - begin));
    wchar_t* out = target.data() + old;
    bool blank = false, ampersand = false;
    int feeds = 0;
    // Without branches on the characters: every character is written, and the write position
    // moves on except after a blank that follows a blank.
    auto oneByOne = [&](const CharT* from, const CharT* to) {
        for (const CharT* p = from; p < to; ++p) {
            const char16_t c = static_cast<char16_t>(*p);
            const bool isBlank = IsBlank(c);
            feeds += c == u'\n';
            ampersand = ampersand || c == u'&';
            *out = isBlank ? L' ' : static_cast<wchar_t>(c);
            out += !(isBlank && blank);
            blank = isBlank;
        }
    };
    const CharT* p = begin;
#if defined(__SSE2__)
    // A block with no blank after a blank (the one before the block counted) is written at once,
    // each blank as a space; the movemask gives each character sizeof(CharT) bits.
    constexpr bool kBytes = sizeof(CharT) == 1;
    constexpr std::ptrdiff_t kBlock = 16 / sizeof(CharT);
    constexpr unsigned kLast = kBytes ? 0x8000u : 0xC000u, kFirst = kBytes ? 1u : 3u;
    const __m128i zero = _mm_setzero_si128();
    const __m128i space = kBytes ? _mm_set1_epi8(' ') : _mm_set1_epi16(' ');
    const __m128i feed = kBytes ? _mm_set1_epi8('\n') : _mm_set1_epi16('\n');
    const __m128i tab = kBytes ? _mm_set1_epi8(0x09) : _mm_set1_epi16(0x09);
    const __m128i controls = kBytes ? _mm_set1_epi8(0x0D - 0x09) : _mm_set1_epi16(0x0D - 0x09);
    const __m128i amp = kBytes ? _mm_set1_epi8('&') : _mm_set1_epi16('&');
    __m128i ampersands = zero;
    for (; end - p >= kBlock; p += kBlock) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        ampersands = _mm_or_si128(ampersands, kBytes ? _mm_cmpeq_epi8(v, amp) : _mm_cmpeq_epi16(v, amp));
        // 0x09 to 0x0D: v - 0x09 at most 4, unsigned.
        const __m128i control = kBytes ? _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(v, tab), controls), zero)
                                       : _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, tab), controls), zero);
        const __m128i blanks = _mm_or_si128(kBytes ? _mm_cmpeq_epi8(v, space) : _mm_cmpeq_epi16(v, space), control);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(blanks));
        const unsigned before = (mask << sizeof(CharT)) | (blank ? kFirst : 0u);
        if (mask & before) {
            oneByOne(p, p + kBlock);
            continue;
        }
        const unsigned feedMask
            = static_cast<unsigned>(_mm_movemask_epi8(kBytes ? _mm_cmpeq_epi8(v, feed) : _mm_cmpeq_epi16(v, feed)));
        if (feedMask != 0)
            feeds += __builtin_popcount(feedMask) / static_cast<int>(sizeof(CharT));
        const __m128i spaced = _mm_or_si128(_mm_andnot_si128(blanks, v), _mm_and_si128(blanks, space));
        if constexpr (kBytes) {
            const __m128i low = _mm_unpacklo_epi8(spaced, zero), high = _mm_unpackhi_epi8(spaced, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(high, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(high, zero));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(spaced, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(spaced, zero));
        }
        out += kBlock;
        blank = (mask & kLast) != 0;
    }
    ampersand = ampersand || _mm_movemask_epi8(ampersands) != 0;
#endif
    oneByOne(p, end);
    lines += feeds;
    if (ampersand)
        reference = true;
    if (blank) {
        --out; // trailing blanks wait for what follows
        spacePending = true;
    }
    target.resize(static_cast<size_t>(out - target.data()));
    return static_cast<size_t>(end - begin);
}

} // namespace

// The characters after an ordinary one that would go the same way one by one are taken together.
template <class CharT>
[[gnu::always_inline]] inline void XMLParser::AppendRun(
    const CharT* text, std::wstring& target, bool inQuote, bool stopAtEquals, bool* reference)
{
    if (!mPushBack.empty())
        return;
    mPos += AppendRunOf(target, text + mPos, mCharCount - mPos, inQuote, stopAtEquals, mLineNum, reference);
}

// Outside quotes, text and end-tag names go on past blanks.
template <class CharT>
void XMLParser::AppendText(const CharT* text, std::wstring& target, bool& spacePending, bool& reference)
{
    if (!mPushBack.empty())
        return;
    mPos += AppendTextOf(target, text + mPos, spacePending, mLineNum, reference);
}

// Blanks after a blank change nothing more.
template <class CharT>
void XMLParser::SkipBlanks(const CharT* text)
{
    if (!mPushBack.empty())
        return;
    for (; mPos < mCharCount; ++mPos) {
        const char16_t c = static_cast<char16_t>(text[mPos]);
        if (!IsBlank(c))
            break;
        if (c == u'\n')
            ++mLineNum;
    }
}

// An attribute name is followed at once by `="`: what the character loop would do with those two
// characters and the quoted run after them can be done in one step.
template <class CharT>
bool XMLParser::QuotedValueFollows(const CharT* text) const
{
    return mPushBack.empty() && mPos + 1 < mCharCount && text[mPos] == '=' && text[mPos + 1] == '"';
}

bool XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    bool added;
    const size_t slot = element->mAttributes.assign_slot(name, value, added);
    if (!IsSlash(name))
        element->mAttributeOrder.push_back(slot);
    return added;
}

// The pending pair, decoded, is stored (it was read into the record's own room). Returns the
// slot that holds it.
[[gnu::always_inline]] inline size_t XMLParser::FlushAttribute(XMLElement* element)
{
    XMLAttributes& attributes = element->mAttributes;
    if (mNameReference)
        DecodeXmlEntitiesInPlace(attributes.pending_name());
    if (mValueReference)
        DecodeXmlEntitiesInPlace(attributes.pending_value());
    bool added;
    const size_t slot = attributes.store_pending(added);
    if (!IsSlash(attributes.slot(slot).first))
        element->mAttributeOrder.push_back(slot);
    ClearPending(element);
    return slot;
}

void XMLParser::ClearPending(XMLElement* element)
{
    element->mAttributes.clear_pending();
    mNameReference = false;
    mValueReference = false;
}

bool XMLParser::EndStartTag(XMLElement* element)
{
    bool empty = false;
    size_t last = SIZE_MAX;
    const std::wstring& name = element->mAttributes.pending_name();
    if (IsSlash(name))
        empty = true;
    else if (!name.empty())
        last = FlushAttribute(element);
    if (last != SIZE_MAX) {
        std::wstring& lastValue = element->mAttributes.slot_value(last);
        if (!lastValue.empty() && lastValue.back() == L'/') {
            // Stored again without its "/" (and so listed again).
            lastValue.pop_back();
            element->mAttributeOrder.push_back(last);
            empty = true;
        }
    } else if (!element->mValue.empty() && element->mValue.back() == L'/') {
        element->mValue.pop_back();
        empty = true;
    }
    FinishStartTag(element, empty);
    return true;
}

void XMLParser::FinishStartTag(XMLElement* element, bool empty)
{
    ClearPending(element);
    const auto plain
        = [](wchar_t c) { return c > 0x20 && c != L'"' && c != L'<' && c != L'>' && c != L'/' && c != L'?'; };
    if (empty && mPushBack.empty() && !element->mValue.empty()
        && std::all_of(element->mValue.begin(), element->mValue.end(), plain)) {
        // The end tag is made at once, as reading "</name>" would make it.
        mPendingEndTag = true;
    } else if (empty) {
        // "</name>" is read next, giving the matching end tag.
        mPushBack.push_back(u'>');
        for (auto c = element->mValue.rbegin(); c != element->mValue.rend(); ++c)
            mPushBack.push_back(static_cast<char16_t>(*c));
        mPushBack.push_back(u'/');
        mPushBack.push_back(u'<');
    }
    if (!mSection.empty())
        mSection.push_back(L'/');
    mSection += element->mValue;
}

bool XMLParser::EndEndTag(XMLElement* element)
{
    if (mSection.empty()) {
        Fail(L"Unexpected End");
        return false;
    }
    const size_t slash = mSection.rfind(L'/');
    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    // Names are short: compared here, not by a call.
    const std::wstring& name = element->mValue;
    bool same = mSection.size() - start == name.size();
    for (size_t i = 0; same && i < name.size(); ++i)
        same = mSection[start + i] == name[i];
    if (!same) {
        Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + mSection.substr(start) + L"'");
        return false;
    }
    mSection.resize(slash == std::wstring::npos ? 0 : slash);
    return true;
}

bool XMLParser::NextElement(XMLElement* element)
{
    return mNarrow ? NextElementOf(mBytes, element) : NextElementOf(mUnits, element);
}

template <class CharT>
bool XMLParser::NextElementOf(const CharT* text, XMLElement* element)
{
    using T = XMLElement;
    if (mPendingEndTag) {
        mPendingEndTag = false;
        element->mType = T::TYPE_END;
        element->mSection.assign(mSection);
        const size_t slash = mSection.rfind(L'/');
        element->mValue.assign(mSection, slash == std::wstring::npos ? 0 : slash + 1);
        element->mInstruction.clear();
        element->mAttributes.clear();
        element->mAttributeOrder.clear();
        // The name is the section's last, so it matches.
        mSection.resize(slash == std::wstring::npos ? 0 : slash);
        DecodeNameInPlace(element->mValue);
        return true;
    }
    for (;;) {
        element->mType = T::TYPE_NONE;
        element->mSection.assign(mSection);
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributes.clear();
        element->mAttributeOrder.clear();
        ClearPending(element);
        bool inQuote = false, spacePending = false, quoteClosed = false, inAttributes = false, inValue = false;
        std::wstring& value = element->mValue;
        bool valueReference = false; // the value holds a "&"

        // `="value"` after an attribute name: the "=" opens the value, the quotes are dropped, and
        // the run between them is the value, as the character loop would take them. False when
        // no such value follows.
        auto quotedValue = [&] {
            if (!QuotedValueFollows(text))
                return false;
            mPos += 2;
            inValue = true;
            quoteClosed = false;
            // No value is pending before its "=": the run replaces whatever the room holds.
            const CharT* begin = text + mPos;
            const CharT* end = QuoteEnd(begin, mCharCount - mPos);
            Assign(element->mAttributes.pending_value_room(), begin, end, mLineNum, &mValueReference);
            mPos += static_cast<size_t>(end - begin);
            if (mPos == mCharCount) {
                inQuote = true; // the file ends inside the quotes
                return false;
            }
            ++mPos; // the closing quote
            quoteClosed = true;
            return true;
        };
        // After a tag's name or a quoted value: the attributes of the form `name="value"` after
        // blanks, taken as the character loop would take them; the loop goes on at the first
        // character that is not of that form, in the same state. True when "/>" right after a
        // value ended the tag.
        auto attributes = [&] {
            while (mPushBack.empty() && mPos < mCharCount && IsBlank(static_cast<char16_t>(text[mPos]))) {
                if (IsCommentOpening(value))
                    return false; // the blank makes the tag a comment
                SkipBlanks(text);
                spacePending = true;
                if (mPos == mCharCount)
                    return false;
                const char16_t c = static_cast<char16_t>(text[mPos]);
                if (c <= 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'='
                    || (inAttributes && inValue && element->mAttributes.pending_value().empty() && !quoteClosed))
                    return false;
                if (!inAttributes) {
                    inAttributes = true;
                } else {
                    FlushAttribute(element);
                    inValue = false;
                }
                spacePending = false;
                // The name starts here, none being pending: its run replaces whatever the room
                // holds.
                const CharT* begin = text + mPos;
                const CharT* end = RunEnd(begin + 1, true);
                Assign(element->mAttributes.pending_name_room(), begin, end, mLineNum, &mNameReference);
                mPos += static_cast<size_t>(end - begin);
                if (!quotedValue())
                    return false;
                if (mPos + 1 < mCharCount && text[mPos] == '/' && text[mPos + 1] == '>') {
                    // The loop would add the "/" to the value, store the pair, and store it again
                    // without the "/" when the ">" ends the tag.
                    // (A pair named "/" is left out.)
                    mPos += 2;
                    if (!IsSlash(element->mAttributes.pending_name()))
                        element->mAttributeOrder.push_back(FlushAttribute(element));
                    FinishStartTag(element, true);
                    return true;
                }
            }
            return false;
        };

        for (;;) {
            char16_t c = 0;
            const CharResult got = NextChar(text, c);
            if (got != CHAR_OK) {
                // A bad byte sequence is reported as such, wherever it stands.
                if (got == CHAR_ILLEGAL)
                    Fail(L"Illegal Character");
                else if (element->mType != T::TYPE_NONE)
                    Fail(L"Unexpected End of File");
                return false;
            }
            if (c == u'\n')
                ++mLineNum;

            const int type = element->mType;
            if (type == T::TYPE_COMMENT) {
                element->mInstruction.push_back(static_cast<wchar_t>(c));
                if (c == u'>' && EndsWith(element->mInstruction, L"-->", 3)) {
                    element->mInstruction.resize(element->mInstruction.size() - 3);
                    break;
                }
                continue;
            }
            if (type == T::TYPE_INSTRUCTION) {
                std::wstring& target = element->mInstruction.empty() && !IsBlank(c) ? value : element->mInstruction;
                target.push_back(static_cast<wchar_t>(c));
                valueReference = valueReference || c == u'&';
                if (c == u'>' && EndsWith(target, L"?>", 2)) {
                    target.resize(target.size() - 2);
                    break;
                }
                continue;
            }

            bool ordinary = false;
            if (c == u'"') {
                inQuote = !inQuote;
                if (!inQuote)
                    quoteClosed = true;
                if (type == T::TYPE_START || type == T::TYPE_END)
                    continue;
                ordinary = true;
            } else if (inQuote) {
                ordinary = true;
            } else if (c == u'<') {
                if (type == T::TYPE_TEXT) {
                    mPushBack.push_back(c);
                    break;
                }
                if (type != T::TYPE_NONE) {
                    Fail(L"Unexpected '<'");
                    return false;
                }
                element->mType = T::TYPE_START;
                continue;
            } else if (c == u'>') {
                if (type == T::TYPE_START) {
                    EndStartTag(element);
                    break;
                }
                if (type == T::TYPE_END) {
                    if (!EndEndTag(element))
                        return false;
                    break;
                }
                Fail(L"Unexpected '>'");
                return false;
            } else if (c == u'/' && type == T::TYPE_START && value.empty()) {
                element->mType = T::TYPE_END;
                continue;
            } else if (c == u'?' && type == T::TYPE_START && value.empty()) {
                element->mType = T::TYPE_INSTRUCTION;
                continue;
            } else if (IsBlank(c)) {
                if (!value.empty()) {
                    spacePending = true;
                    if (type == T::TYPE_START && IsCommentOpening(value))
                        element->mType = T::TYPE_COMMENT;
                }
                SkipBlanks(text);
                continue;
            } else if (c <= 0x20) {
                Fail(L"Illegal Character");
                return false;
            } else {
                ordinary = true;
            }

            if (!ordinary)
                continue;
            if (element->mType == T::TYPE_NONE)
                element->mType = T::TYPE_TEXT;
            if (element->mType != T::TYPE_START) {
                if (spacePending) {
                    value.push_back(L' ');
                    spacePending = false;
                }
                value.push_back(static_cast<wchar_t>(c));
                valueReference = valueReference || c == u'&';
                if (inQuote)
                    AppendRun(text, value, true, false, &valueReference);
                else
                    AppendText(text, value, spacePending, valueReference);
                continue;
            }
            if (spacePending) {
                if (!inAttributes) {
                    inAttributes = true;
                } else if ((!inValue && c != u'=')
                    || (inValue && (!element->mAttributes.pending_value().empty() || quoteClosed))) {
                    FlushAttribute(element);
                    inValue = false;
                }
                spacePending = false;
            }
            if (!inAttributes) {
                value.push_back(static_cast<wchar_t>(c));
                valueReference = valueReference || c == u'&';
                AppendRun(text, value, inQuote, false, &valueReference);
                if (!inQuote && attributes())
                    break;
            } else if (c == u'=' && !inQuote) {
                inValue = true;
                quoteClosed = false;
            } else {
                std::wstring& target
                    = inValue ? element->mAttributes.pending_value() : element->mAttributes.pending_name();
                bool& reference = inValue ? mValueReference : mNameReference;
                target.push_back(static_cast<wchar_t>(c));
                reference = reference || c == u'&';
                AppendRun(text, target, inQuote, true, &reference);
                if (!inValue && !inQuote && quotedValue() && attributes())
                    break;
            }
        }

        // The item is complete.
        if (!element->mAttributes.pending_name().empty())
            FlushAttribute(element);
        if (valueReference)
            DecodeXmlEntitiesInPlace(value);
        if (element->mType != T::TYPE_COMMENT)
            return true;
    }
}

} // namespace Engine
