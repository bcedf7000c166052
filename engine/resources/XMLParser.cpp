#include "engine/resources/XMLParser.h"

#include <cstdio>

#include "engine/app/toolbox/TextHelpers.h"
#include "engine/app/toolbox/XmlEntities.h"
#include "engine/resources/PakInterface.h"

namespace Engine {
namespace {

bool IsBlank(wchar_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool EndsWith(const std::wstring& text, const wchar_t* tail, size_t n)
{
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// References are rare: most texts pass unchanged and uncopied.
const std::wstring& Decoded(const std::wstring& text, std::wstring& room)
{
    if (text.find(L'&') == std::wstring::npos)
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
    mBytes.clear();
    mPos = 0;
    mPendingUnit = 0;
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
    if (size > 0) {
        mBytes.resize(static_cast<size_t>(size));
        mBytes.resize(PakRead(mBytes.data(), 1, mBytes.size(), mFile));
    }

    // The byte-order mark stays in place: the decoder itself drops it.
    mEncoding = ENCODING_SINGLE_BYTE;
    if (mBytes.size() >= 2 && ((mBytes[0] == 0xFF && mBytes[1] == 0xFE) || (mBytes[0] == 0xFE && mBytes[1] == 0xFF)))
        mEncoding = ENCODING_UTF16;
    else if (mBytes.size() >= 3 && mBytes[0] == 0xEF && mBytes[1] == 0xBB && mBytes[2] == 0xBF)
        mEncoding = ENCODING_UTF8;

    mFileName = fileName;
    mSection.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwap = false;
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
        if (mPos >= mBytes.size())
            return CHAR_END;
        const unsigned lead = mBytes[mPos++];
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
            if (mPos >= mBytes.size())
                return CHAR_ILLEGAL;
            const unsigned next = mBytes[mPos++];
            if ((next & 0xC0) != 0x80)
                return CHAR_ILLEGAL;
            if (i == 0)
                first = next;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 1 && (lead & 0x3E) == 0) ||
                              (length == 2 && (lead & 0x1F) == 0 && (first & 0x20) == 0) ||
                              (length == 3 && (lead & 0x0F) == 0 && (first & 0x30) == 0) ||
                              (length == 4 && (lead & 0x07) == 0 && (first & 0x38) == 0) ||
                              (length == 5 && (lead & 0x03) == 0 && (first & 0x3C) == 0);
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
        if (mPos + 2 > mBytes.size())
            return CHAR_END;
        const unsigned unit = unitAt(mPos);
        mPos += 2;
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
            if (mPos + 2 > mBytes.size())
                return CHAR_END;
            const unsigned low = unitAt(mPos);
            if (low < 0xDC00 || low > 0xDFFF)
                return CHAR_END;
            mPos += 2;
            mPendingUnit = static_cast<wchar_t>(low);
        }
        c = static_cast<wchar_t>(unit);
        return CHAR_OK;
    }
}

// Carriage returns never reach the reader: the files were written to be read in text mode.
inline XMLParser::CharResult XMLParser::NextChar(wchar_t& c)
{
    if (!mPushBack.empty()) {
        c = mPushBack.back();
        mPushBack.pop_back();
        return CHAR_OK;
    }
    if (mPendingUnit != 0) {
        c = mPendingUnit;
        mPendingUnit = 0;
        return CHAR_OK;
    }
    for (;;) {
        CharResult result;
        if (mEncoding == ENCODING_SINGLE_BYTE) {
            if (mPos >= mBytes.size())
                return CHAR_END;
            c = static_cast<wchar_t>(mBytes[mPos++]);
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

bool XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    const bool added = element->mAttributes.insert_or_assign(name, value);
    if (name != L"/")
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
    if (mAttrName == L"/") {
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
            std::wstring value = found->second.substr(0, found->second.size() - 1);
            AddAttribute(element, mLastFlushed, value);
            empty = true;
        }
    } else if (!element->mValue.empty() && element->mValue.back() == L'/') {
        element->mValue.pop_back();
        empty = true;
    }
    if (empty) {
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
                    if (type == T::TYPE_START && value == L"!--")
                        element->mType = T::TYPE_COMMENT;
                }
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
            if (!inAttributes)
                value.push_back(c);
            else if (c == L'=' && !inQuote) {
                inValue = true;
                quoteClosed = false;
            } else if (inValue)
                mAttrValue.push_back(c);
            else
                mAttrName.push_back(c);
        }

        // The item is complete.
        if (!mAttrName.empty()) {
            FlushAttribute(element);
            mAttrName.clear();
            mAttrValue.clear();
        }
        if (value.find(L'&') != std::wstring::npos)
            value = DecodeXmlEntities(value);
        if (element->mType != T::TYPE_COMMENT)
            return true;
    }
}

} // namespace Engine
