#pragma once
// The one XML reader of the program: a pull parser over the file layer. The caller opens a file
// and asks for one item at a time. It knows what the game's data files need: start, end and
// empty-element tags, attributes with quoted or bare values, text, processing instructions,
// comments (skipped), a fixed set of character references, and three encodings chosen by the
// byte-order mark (UTF-16 either way round, UTF-8, else one character per byte). The parser
// holds the file's text in 16-bit units (or its bytes, one a character); the texts it hands over
// are wide strings of those units, a character beyond U+FFFF kept as its surrogate pair.
#include "engine/resources/XMLElement.h"

#include <memory>
#include <string>
#include <vector>

struct PakFileHandle;

namespace Engine {

class XMLParser {
public:
    enum Encoding { ENCODING_SINGLE_BYTE, ENCODING_UTF8, ENCODING_UTF16 };

    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens the file (through the file layer) and chooses the decoder; a file already open is
    // closed first. False, with the error "Unable to open file " + name, when it cannot be opened.
    bool OpenFile(const std::string& fileName);
    // The next item; false at the end of the file or on an error (told apart by HasFailed).
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return mHasFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    int GetCurrentLineNum() const { return mLineNum; }
    std::string GetFileName() const { return mFileName; }
    // How the open file's bytes became characters.
    Encoding GetEncoding() const { return mEncoding; }

    // Stores the pair; false when the name was there already (its value is replaced). The name
    // is added to the element's attribute order either way, except the name "/".
    bool AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

private:
    enum CharResult { CHAR_OK, CHAR_END, CHAR_ILLEGAL };

    CharResult Decode(char16_t& c);
    void DecodeAll();
    CharResult DecodeUtf8(char16_t& c);
    CharResult DecodeUtf16(char16_t& c);
    // NextElement over the characters of the open file, one byte or one 16-bit unit each.
    template <class CharT>
    bool NextElementOf(const CharT* text, XMLElement* element);
    template <class CharT>
    CharResult NextChar(const CharT* text, char16_t& c);
    template <class CharT>
    void AppendRun(const CharT* text, std::wstring& target, bool inQuote, bool stopAtEquals, bool* reference = nullptr);
    template <class CharT>
    void AppendText(const CharT* text, std::wstring& target, bool& spacePending, bool& reference);
    template <class CharT>
    void SkipBlanks(const CharT* text);
    template <class CharT>
    bool QuotedValueFollows(const CharT* text) const;
    void Fail(const std::wstring& text);
    size_t FlushAttribute(XMLElement* element);
    void ClearPending(XMLElement* element);
    bool EndStartTag(XMLElement* element);
    // The start tag's name joins the section; an empty element's end tag comes next.
    void FinishStartTag(XMLElement* element, bool empty);
    bool EndEndTag(XMLElement* element);
    void CloseFile();
    void ReleaseBytes();

    std::string mFileName;
    std::wstring mErrorText;
    int mLineNum = 0;
    PakFileHandle* mFile = nullptr;
    bool mHasFailed = false;
    std::vector<char16_t> mPushBack; // read from the back before the file
    std::wstring mSection;
    Encoding mEncoding = ENCODING_UTF8;
    bool mFirstChar = false;
    bool mByteSwap = false;

    // The whole file, in storage of 16-bit units so that a little-endian UTF-16 file becomes its
    // characters where it lies.
    std::unique_ptr<char16_t[]> mStorage;
    unsigned char* mBytes = nullptr;
    size_t mByteCount = 0;
    size_t mBytePos = 0;
    char16_t mPendingUnit = 0; // the low half of a surrogate pair still to deliver
    // The file decoded at once into 16-bit units (carriage returns left out), and how the
    // decoding ended; a file of one byte a character is read from its bytes instead.
    std::unique_ptr<char16_t[]> mChars;
    const char16_t* mUnits = nullptr; // mChars, or the storage of the file's bytes
    size_t mCharCount = 0;
    size_t mPos = 0;
    CharResult mEndResult = CHAR_END;
    bool mPendingEndTag = false; // an empty-element tag's end half comes next
    bool mNarrow = false; // the characters are the bytes themselves

    // Each character of the file is widened once, into the text of the caller's record it
    // belongs to (an attribute's name and value into the record's pending pair).
    bool mNameReference = false; // the pending name or value holds a "&"
    bool mValueReference = false;
};

// The inverse of the decoder that read a text: units of a file read one byte per character go
// back to those bytes; text from a UTF-8 or UTF-16 file is narrowed through the code page
// (characters it lacks become "?"). So a narrow file read and narrowed again is unchanged.
std::string XMLNarrowString(const std::wstring& text, XMLParser::Encoding encoding);

// Narrow text made safe inside a double-quoted attribute value or between tags: "&", the double
// quote, "<" and ">" become the references the parser decodes.
std::string XMLEncodeString(const std::string& text);
std::wstring XMLEncodeString(const std::wstring& text);

} // namespace Engine
