#include "engine/resources/XMLParser.h"

#include "engine/toolbox/TextHelpers.h"
#include "engine/toolbox/XmlEntities.h"
#include "engine/resources/PakInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace Engine {
namespace {

bool IsBlank(wchar_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool IsSlash(const std::wstring& text) { return text.size() == 1 && text[0] == L'/'; }

bool EndsWith(const std::wstring& text, const wchar_t* tail, size_t n)
{
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// References are rare: most texts pass unchanged and uncopied.
const std::wstring& Decoded(const std::wstring& text, std::wstring& room)
{
    if (std::find(text.begin(), text.end(), L'&') == text.end())
        return text;
    room = DecodeXmlEntities(text);
    return room;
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
    mBytes.reset();
    mByteCount = 0;
    mBytePos = 0;
    mPendingUnit = 0;
    mChars.reset();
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
    PakSeek(mFile, 0, SEEK_END);
    const long size = PakTell(mFile);
    PakSeek(mFile, 0, SEEK_SET);
    if (size <= 0)
        mBytes = std::make_unique_for_overwrite<unsigned char[]>(1);
    if (size > 0) {
        // One more byte for the end mark of the characters.
        mBytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size) + 1);
        mByteCount = PakRead(mBytes.get(), 1, static_cast<size_t>(size), mFile);
    }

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

XMLParser::CharResult XMLParser::DecodeUtf8(wchar_t& c)
{
    for (;;) {
        if (mBytePos >= mByteCount)
            return CHAR_END;
        const unsigned lead = mBytes[mBytePos++];
        if (lead < 0x80) {
            c = static_cast<wchar_t>(lead);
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
            c = static_cast<wchar_t>(0xD800 | (code >> 10));
            mPendingUnit = static_cast<wchar_t>(0xDC00 | (code & 0x3FF));
            return CHAR_OK;
        }
        c = static_cast<wchar_t>(code);
        return CHAR_OK;
    }
}

XMLParser::CharResult XMLParser::DecodeUtf16(wchar_t& c)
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
            mPendingUnit = static_cast<wchar_t>(low);
        }
        c = static_cast<wchar_t>(unit);
        return CHAR_OK;
    }
}

// Carriage returns never reach the reader: the files were written to be read in text mode.
XMLParser::CharResult XMLParser::Decode(wchar_t& c)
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
            c = static_cast<wchar_t>(mBytes[mBytePos++]);
            result = CHAR_OK;
        } else if (mEncoding == ENCODING_UTF8) {
            result = DecodeUtf8(c);
        } else {
            result = DecodeUtf16(c);
        }
        if (result != CHAR_OK || c != L'\r')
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
        unsigned char* bytes = mBytes.get();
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
    // No more characters than bytes, and one more for a surrogate pair's second half.
    mChars = std::make_unique_for_overwrite<wchar_t[]>(mByteCount + 1);
    wchar_t* out = mChars.get();
    if (mEncoding == ENCODING_UTF16 && mByteCount >= 2 && mBytes[0] == 0xFF && mBytes[1] == 0xFE) {
        // Little-endian: plain units are copied at once; a unit that needs care takes the decoder.
        mBytePos = 2;
        mFirstChar = false;
        const size_t last = mByteCount & ~size_t(1);
        for (;;) {
            while (mBytePos < last) {
                const unsigned unit = mBytes[mBytePos] | (mBytes[mBytePos + 1] << 8);
                if (unit == 0x0D || (unit >= 0xD800 && unit <= 0xDFFF))
                    break;
                *out++ = static_cast<wchar_t>(unit);
                mBytePos += 2;
            }
            wchar_t c;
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
        wchar_t c;
        while ((mEndResult = Decode(c)) == CHAR_OK)
            *out++ = c;
    }
    mCharCount = static_cast<size_t>(out - mChars.get());
    // A quote after the end stops every run without a test for the end.
    mChars[mCharCount] = L'"';
    mBytes.reset();
    mByteCount = 0;
}

inline XMLParser::CharResult XMLParser::NextChar(wchar_t& c)
{
    if (!mPushBack.empty()) {
        c = mPushBack.back();
        mPushBack.pop_back();
        return CHAR_OK;
    }
    if (mPos < mCharCount) {
        c = mNarrow ? static_cast<wchar_t>(mBytes[mPos++]) : mChars[mPos++];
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
        stop['='] = 2;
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

template <class CharT>
void Append(std::wstring& target, const CharT* begin, const CharT* end)
{
    if constexpr (std::is_same_v<CharT, wchar_t>) {
        target.append(begin, end);
    } else {
        const size_t old = target.size();
        target.resize(old + static_cast<size_t>(end - begin));
        wchar_t* out = target.data() + old;
        for (const CharT* p = begin; p < end; ++p)
            *out++ = static_cast<wchar_t>(*p);
    }
}

// Inside quotes everything up to the closing quote, outside them everything but blanks, control
// characters, quotes, "<", ">" and, between attributes, "="; the number of characters taken.
template <class CharT>
size_t AppendRunOf(std::wstring& target, const CharT* begin, bool inQuote, bool stopAtEquals, int& lines)
{
    const CharT* p;
    if (inQuote) {
        for (p = begin; *p != '"'; ++p)
            if (*p == '\n')
                ++lines;
    } else {
        p = ScanTo(begin, stopAtEquals ? 3 : 1);
    }
    Append(target, begin, p);
    return static_cast<size_t>(p - begin);
}

// Each run of blanks becomes one space when more of the text follows it, and is left pending when
// the text stops after it; the number of characters taken.
template <class CharT>
size_t AppendTextOf(std::wstring& target, const CharT* begin, bool& spacePending, int& lines)
{
    const CharT* end = ScanTo(begin, 4);
    const size_t old = target.size();
    target.resize(old + static_cast<size_t>(end - begin));
    wchar_t* out = target.data() + old;
    bool blank = false;
    for (const CharT* p = begin; p < end; ++p) {
        const wchar_t c = static_cast<wchar_t>(*p);
        if (IsBlank(c)) {
            if (!blank)
                *out++ = L' ';
            blank = true;
            if (c == L'\n')
                ++lines;
        } else {
            *out++ = c;
            blank = false;
        }
    }
    if (blank) {
        --out; // trailing blanks wait for what follows
        spacePending = true;
    }
    target.resize(static_cast<size_t>(out - target.data()));
    return static_cast<size_t>(end - begin);
}

} // namespace

// The characters after an ordinary one that would go the same way one by one are taken together.
void XMLParser::AppendRun(std::wstring& target, bool inQuote, bool stopAtEquals)
{
    if (!mPushBack.empty())
        return;
    mPos += mNarrow ? AppendRunOf(target, mBytes.get() + mPos, inQuote, stopAtEquals, mLineNum)
                    : AppendRunOf(target, mChars.get() + mPos, inQuote, stopAtEquals, mLineNum);
}

// Outside quotes, text and end-tag names go on past blanks.
void XMLParser::AppendText(std::wstring& target, bool& spacePending)
{
    if (!mPushBack.empty())
        return;
    mPos += mNarrow ? AppendTextOf(target, mBytes.get() + mPos, spacePending, mLineNum)
                    : AppendTextOf(target, mChars.get() + mPos, spacePending, mLineNum);
}

// Blanks after a blank change nothing more.
void XMLParser::SkipBlanks()
{
    if (!mPushBack.empty())
        return;
    for (; mPos < mCharCount; ++mPos) {
        const wchar_t c = mNarrow ? static_cast<wchar_t>(mBytes[mPos]) : mChars[mPos];
        if (!IsBlank(c))
            break;
        if (c == L'\n')
            ++mLineNum;
    }
}

bool XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    const bool added = element->mAttributes.insert_or_assign(name, value);
    if (!IsSlash(name))
        element->mAttributeOrder.push_back(name);
    return added;
}

void XMLParser::FlushAttribute(XMLElement* element)
{
    AddAttribute(element, Decoded(mAttrName, mDecodedName), Decoded(mAttrValue, mDecodedValue));
}

bool XMLParser::EndStartTag(XMLElement* element)
{
    bool empty = false;
    if (IsSlash(mAttrName)) {
        empty = true;
    } else if (!mAttrName.empty()) {
        FlushAttribute(element);
        mLastFlushed = Decoded(mAttrName, mDecodedName);
    }
    mAttrName.clear();
    mAttrValue.clear();
    if (!mLastFlushed.empty()) {
        auto found = element->mAttributes.find(mLastFlushed);
        if (found != element->mAttributes.end() && !found->second.empty() && found->second.back() == L'/') {
            // Stored again without its "/" (and so listed again).
            found->second.pop_back();
            element->mAttributeOrder.push_back(mLastFlushed);
            empty = true;
        }
    } else if (!element->mValue.empty() && element->mValue.back() == L'/') {
        element->mValue.pop_back();
        empty = true;
    }
    const auto plain
        = [](wchar_t c) { return c > 0x20 && c != L'"' && c != L'<' && c != L'>' && c != L'/' && c != L'?'; };
    if (empty && mPushBack.empty() && !element->mValue.empty()
        && std::all_of(element->mValue.begin(), element->mValue.end(), plain)) {
        // The end tag is made at once, as reading "</name>" would make it.
        mPendingEndTag = true;
    } else if (empty) {
        // "</name>" is read next, giving the matching end tag.
        mPushBack.push_back(L'>');
        mPushBack.insert(mPushBack.end(), element->mValue.rbegin(), element->mValue.rend());
        mPushBack.push_back(L'/');
        mPushBack.push_back(L'<');
    }
    if (!mSection.empty())
        mSection.push_back(L'/');
    mSection += element->mValue;
    return true;
}

bool XMLParser::EndEndTag(XMLElement* element)
{
    if (mSection.empty()) {
        Fail(L"Unexpected End");
        return false;
    }
    const size_t slash = mSection.rfind(L'/');
    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    if (mSection.compare(start, std::wstring::npos, element->mValue) != 0) {
        Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + mSection.substr(start) + L"'");
        return false;
    }
    mSection.resize(slash == std::wstring::npos ? 0 : slash);
    return true;
}

bool XMLParser::NextElement(XMLElement* element)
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
        EndEndTag(element);
        if (std::find(element->mValue.begin(), element->mValue.end(), L'&') != element->mValue.end())
            element->mValue = DecodeXmlEntities(element->mValue);
        return true;
    }
    for (;;) {
        element->mType = T::TYPE_NONE;
        element->mSection.assign(mSection);
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributes.clear();
        element->mAttributeOrder.clear();
        mAttrName.clear();
        mAttrValue.clear();
        mLastFlushed.clear();
        bool inQuote = false, spacePending = false, quoteClosed = false, inAttributes = false, inValue = false;
        std::wstring& value = element->mValue;

        for (;;) {
            wchar_t c;
            const CharResult got = NextChar(c);
            if (got != CHAR_OK) {
                // A bad byte sequence is reported as such, wherever it stands.
                if (got == CHAR_ILLEGAL)
                    Fail(L"Illegal Character");
                else if (element->mType != T::TYPE_NONE)
                    Fail(L"Unexpected End of File");
                return false;
            }
            if (c == L'\n')
                ++mLineNum;

            const int type = element->mType;
            if (type == T::TYPE_COMMENT) {
                element->mInstruction.push_back(c);
                if (c == L'>' && EndsWith(element->mInstruction, L"-->", 3)) {
                    element->mInstruction.resize(element->mInstruction.size() - 3);
                    break;
                }
                continue;
            }
            if (type == T::TYPE_INSTRUCTION) {
                std::wstring& target = element->mInstruction.empty() && !IsBlank(c) ? value : element->mInstruction;
                target.push_back(c);
                if (c == L'>' && EndsWith(target, L"?>", 2)) {
                    target.resize(target.size() - 2);
                    break;
                }
                continue;
            }

            bool ordinary = false;
            if (c == L'"') {
                inQuote = !inQuote;
                if (!inQuote)
                    quoteClosed = true;
                if (type == T::TYPE_START || type == T::TYPE_END)
                    continue;
                ordinary = true;
            } else if (inQuote) {
                ordinary = true;
            } else if (c == L'<') {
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
            } else if (c == L'>') {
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
            } else if (c == L'/' && type == T::TYPE_START && value.empty()) {
                element->mType = T::TYPE_END;
                continue;
            } else if (c == L'?' && type == T::TYPE_START && value.empty()) {
                element->mType = T::TYPE_INSTRUCTION;
                continue;
            } else if (IsBlank(c)) {
                if (!value.empty()) {
                    spacePending = true;
                    if (type == T::TYPE_START && value.size() == 3 && value[0] == L'!' && value[1] == L'-'
                        && value[2] == L'-')
                        element->mType = T::TYPE_COMMENT;
                }
                SkipBlanks();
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
                value.push_back(c);
                if (inQuote)
                    AppendRun(value, true, false);
                else
                    AppendText(value, spacePending);
                continue;
            }
            if (spacePending) {
                if (!inAttributes) {
                    inAttributes = true;
                } else if ((!inValue && c != L'=') || (inValue && (!mAttrValue.empty() || quoteClosed))) {
                    FlushAttribute(element);
                    mAttrName.clear();
                    mAttrValue.clear();
                    mLastFlushed.clear();
                    inValue = false;
                }
                spacePending = false;
            }
            if (!inAttributes) {
                value.push_back(c);
                AppendRun(value, inQuote, false);
            } else if (c == L'=' && !inQuote) {
                inValue = true;
                quoteClosed = false;
            } else {
                std::wstring& target = inValue ? mAttrValue : mAttrName;
                target.push_back(c);
                AppendRun(target, inQuote, true);
            }
        }

        // The item is complete.
        if (!mAttrName.empty()) {
            FlushAttribute(element);
            mAttrName.clear();
            mAttrValue.clear();
        }
        if (std::find(value.begin(), value.end(), L'&') != value.end())
            value = DecodeXmlEntities(value);
        if (element->mType != T::TYPE_COMMENT)
            return true;
    }
}

} // namespace Engine
