/*
 * Reads a description file, cuts it into commands and turns each command's text into a tree of
 * values. ParseFile decodes characters, drops comments and collects one command in mCurrentLine;
 * ParseCommand splits it with SplitValues and hands the unresolved values to HandleCommand. The
 * Resolve methods turn such values into lists, strings or numbers by looking names up in
 * mDefineMap, which owns its values and is keyed in upper case. Failure comes back as false, but
 * not every failure sets mError.
 */
#include "engine/resources/DescParser.h"

#include "engine/resources/PakInterface.h"
#include "engine/toolbox/NumberParsing.h"
#include "engine/toolbox/TextHelpers.h"

#include <cstdio>
#include <memory>

namespace Engine {

namespace {

enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// One character of the file, or -1 at its end.
int NextChar(PakFileHandle* file, Encoding encoding)
{
    if (encoding == Encoding::Bytes) {
        unsigned char byte = 0;
        return PakRead(&byte, 1, 1, file) == 1 ? byte : -1;
    }
    unsigned char unit[2];
    // A lone byte left at the end counts as the end. Units are not combined, so a surrogate pair
    // arrives as two characters.
    if (PakRead(unit, 1, 2, file) != 2)
        return -1;
    return encoding == Encoding::Utf16LittleEndian ? (unit[0] | (unit[1] << 8)) : ((unit[0] << 8) | unit[1]);
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n'; }

std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

} // namespace

DescParserW::DescParserW() = default;

DescParserW::~DescParserW()
{
    for (auto& entry : mDefineMap)
        delete entry.second;
}

bool DescParserW::ReportError(const std::wstring& text)
{
    mError = text;
    return false;
}

DataElement* DescParserW::FindDefine(const std::wstring& name)
{
    // The map keeps ownership and the pointer dies when SetDefine replaces that name, so hold on
    // to a Duplicate instead.
    auto found = mDefineMap.find(ToUpperW(name));
    return found == mDefineMap.end() ? nullptr : found->second;
}

void DescParserW::SetDefine(const std::wstring& name, DataElement* value)
{
    // A new name starts with a null slot, which delete accepts. The map takes ownership of value,
    // so the caller must not delete it.
    DataElement*& slot = mDefineMap[ToUpperW(name)];
    delete slot;
    slot = value;
}

bool DescParserW::ParseFile(const std::string& fileName)
{
    mError.clear();
    mCurrentLineNum = 0;
    PakFileHandle* file = PakOpen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;

    Encoding encoding = Encoding::Bytes;
    unsigned char mark[2] = {0, 0};
    // Two bytes add up to 0x1FD only as 0xFF and 0xFE in either order, so the sum finds both byte
    // order marks and the first byte tells them apart. Without a mark the bytes are content, hence
    // the seek.
    if (PakRead(mark, 1, 2, file) == 2 && mark[0] + mark[1] == 0xFF + 0xFE)
        encoding = mark[0] == 0xFE ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
    else
        PakSeek(file, 0, SEEK_SET);

    bool ok = true;
    int lineCounter = 0;
    bool atLineStart = true;
    bool inComment = false;
    bool singleQuoted = false;
    bool doubleQuoted = false;
    bool heldBackslash = false;
    mCurrentLine.clear();

    auto append = [&](wchar_t c) {
        if (mCurrentLine.empty())
            mCurrentLineNum = lineCounter + 1;
        mCurrentLine += c;
    };
    auto endCommand = [&]() {
        if (!mCurrentLine.empty() && !ParseCommand(mCurrentLine))
            return false;
        mCurrentLine.clear();
        atLineStart = true;
        return true;
    };

    for (int read = NextChar(file, encoding); read >= 0; read = NextChar(file, encoding)) {
        const wchar_t c = static_cast<wchar_t>(read);
        if (c == L'\r')
            continue;
        const bool quoted = singleQuoted || doubleQuoted;
        if (inComment) {
            if (c == L'\n') {
                ++lineCounter;
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        // Leading blanks and comments are recognised only before the first other character of a
        // line or, since endCommand sets atLineStart, after a semicolon. A # further along is
        // ordinary text.
        if (atLineStart && !quoted) {
            if (IsBlank(c)) {
                if (c == L'\n')
                    ++lineCounter;
                continue;
            }
            atLineStart = false;
            if (c == L'#') {
                inComment = true;
                continue;
            }
        }
        // A backslash inside quotes waits for the next character. Before a quote or another
        // backslash both are stored and the quote state is left alone, so in 'a\'b' the middle
        // quote does not close the text. The backslash is kept because SplitValues interprets it
        // again.
        if (heldBackslash) {
            heldBackslash = false;
            append(L'\\');
            if (c == L'\'' || c == L'"' || c == L'\\') {
                append(c);
                continue;
            }
        }
        if (quoted && c == L'\\') {
            heldBackslash = true;
            continue;
        }
        if (c == L'\'' && !doubleQuoted) {
            singleQuoted = !singleQuoted;
        } else if (c == L'"' && !singleQuoted) {
            doubleQuoted = !doubleQuoted;
        } else if (c == L';' && !quoted && (mCmdSep & CMDSEP_SEMICOLON) != 0) {
            if (!endCommand()) {
                ok = false;
                break;
            }
            continue;
        }
        // A line end does not finish a command: it is stored and later separates values in
        // SplitValues. Inside quotes atLineStart stays false, so blanks and # on the next line
        // remain text.
        if (c == L'\n') {
            ++lineCounter;
            if (!singleQuoted && !doubleQuoted)
                atLineStart = true;
        }
        append(c);
    }
    if (ok) {
        if (heldBackslash)
            append(L'\\');
        // The last command needs no semicolon; where CMDSEP_SEMICOLON is not set, all the text
        // arrives here as one command.
        ok = endCommand();
    }
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    PakClose(file);
    return ok;
}

bool DescParserW::ParseCommand(const std::wstring& commandText)
{
    // The command owns its values and deletes them on return, so HandleCommand must duplicate
    // whatever it keeps.
    ListDataElement command;
    int position = 0;
    if (!SplitValues(commandText, &command, false, &position))
        return false;
    if (command.mElementVector.empty())
        return true;
    if (command.mElementVector[0]->mIsList)
        return ReportError(L"Missing Command");
    return HandleCommand(command);
}

// Appends the values found from *position on, calling itself for each nested list. Quotes remain
// in the text, so ResolveValues can tell 'abc' from the name abc. A closing quote does not end a
// value: a'b c'd is one.
bool DescParserW::SplitValues(const std::wstring& text, ListDataElement* into, bool insideList, int* position)
{
    bool singleQuoted = false, doubleQuoted = false, escaped = false;
    SingleDataElementW* current = nullptr;
    auto append = [&](wchar_t c) {
        if (current == nullptr) {
            // The element joins the list at once, so an early error return leaks nothing; current
            // is only borrowed.
            current = new SingleDataElementW();
            into->mElementVector.push_back(current);
        }
        current->mText += c;
    };
    size_t pos = position != nullptr ? static_cast<size_t>(*position) : 0;
    for (; pos < text.size(); ++pos) {
        const wchar_t c = text[pos];
        // An escaped character is stored without its backslash and without special meaning, so \(
        // adds a plain parenthesis.
        if (escaped) {
            escaped = false;
            append(c);
            continue;
        }
        if (c == L'\'' && !doubleQuoted) {
            singleQuoted = !singleQuoted;
            append(c);
            continue;
        }
        if (c == L'"' && !singleQuoted) {
            doubleQuoted = !doubleQuoted;
            append(c);
            continue;
        }
        if (c == L'\\') {
            escaped = true;
            continue;
        }
        if (singleQuoted || doubleQuoted) {
            append(c);
            continue;
        }
        if (c == L')') {
            if (!insideList)
                return ReportError(L"Unexpected List End");
            if (position != nullptr)
                *position = static_cast<int>(pos + 1);
            return true;
        }
        if (c == L'(') {
            if (current != nullptr)
                return ReportError(L"Unexpected List Start");
            auto* list = new ListDataElement();
            into->mElementVector.push_back(list);
            int next = static_cast<int>(pos + 1);
            if (!SplitValues(text, list, true, &next))
                return false;
            // next is just past the closing parenthesis, and the loop adds one again. For (a) b
            // the inner call ends with 3, pos becomes 2, and the loop goes on at 3, the blank.
            pos = static_cast<size_t>(next) - 1;
            continue;
        }
        if (c == L' ' || c == L'\t' || c == L'\n' || c == L',') {
            current = nullptr;
            continue;
        }
        append(c);
    }
    if (singleQuoted)
        return ReportError(L"Unterminated Single Quotes");
    if (doubleQuoted)
        return ReportError(L"Unterminated Double Quotes");
    if (insideList)
        return ReportError(L"Unterminated List");
    if (position != nullptr)
        *position = static_cast<int>(pos);
    return true;
}

// The first character alone decides: quoted text loses its quotes, a digit or sign keeps the text
// as it is, and the rest must be a define. With Size defined as 12, (3, 'a b', size) gives 3, a b
// and 12. into is cleared first, so it must not be source, and after a failure it may hold part of
// the result.
bool DescParserW::ResolveValues(const ListDataElement& source, ListDataElement* into)
{
    into->Clear();
    for (const DataElement* element : source.mElementVector) {
        if (element->mIsList) {
            auto* list = new ListDataElement();
            into->mElementVector.push_back(list);
            if (!ResolveValues(*static_cast<const ListDataElement*>(element), list))
                return false;
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElementW*>(element)->mText;
        const wchar_t first = text.empty() ? 0 : text[0];
        if (first == L'\'' || first == L'"') {
            into->mElementVector.push_back(new SingleDataElementW(StripQuotes(text)));
        } else if (first == L'+' || first == L'-' || (first >= L'0' && first <= L'9')) {
            into->mElementVector.push_back(new SingleDataElementW(text));
        } else {
            DataElement* define = FindDefine(text);
            if (define == nullptr)
                return ReportError(L"Unable to Dereference " + Quoted(text));
            // The define is copied as stored, without resolving names inside it; a list becomes a
            // nested list.
            into->mElementVector.push_back(define->Duplicate());
        }
    }
    return true;
}

bool DescParserW::ResolveToList(const DataElement& source, ListDataElement* into)
{
    if (source.mIsList)
        return ResolveValues(static_cast<const ListDataElement&>(source), into);
    DataElement* define = FindDefine(static_cast<const SingleDataElementW&>(source).mText);
    if (define == nullptr || !define->mIsList)
        return false;
    *into = *static_cast<ListDataElement*>(define);
    return true;
}

bool DescParserW::ResolveToString(const DataElement& source, std::wstring* out)
{
    out->clear();
    if (source.mIsList)
        return false;
    const std::wstring& own = static_cast<const SingleDataElementW&>(source).mText;
    // The lookup uses the text with its quotes, so 'Size' does not find a define stored as Size. A
    // name without a define stands for its own text.
    const DataElement* define = FindDefine(own);
    if (define != nullptr && define->mIsList)
        return false;
    *out = StripQuotes(define != nullptr ? static_cast<const SingleDataElementW*>(define)->mText : own);
    return true;
}

bool DescParserW::ResolveToStrings(const DataElement& source, std::vector<std::wstring>* out)
{
    ListDataElement resolved;
    const ListDataElement* list = nullptr;
    if (source.mIsList) {
        if (!ResolveValues(static_cast<const ListDataElement&>(source), &resolved))
            return false;
        list = &resolved;
    } else {
        const std::wstring& name = static_cast<const SingleDataElementW&>(source).mText;
        const DataElement* define = FindDefine(name);
        if (define == nullptr)
            return ReportError(L"Unable to Dereference " + Quoted(name));
        if (!define->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(define);
    }
    for (const DataElement* element : list->mElementVector) {
        if (element->mIsList) {
            // This also drops whatever out held before the call, while success appends to it.
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElementW*>(element)->mText);
    }
    return true;
}

bool DescParserW::ResolveToInts(const DataElement& source, std::vector<int>* out)
{
    std::vector<std::wstring> texts;
    if (!ResolveToStrings(source, &texts))
        return false;
    for (const std::wstring& text : texts) {
        int value = 0;
        // On failure out keeps the numbers already converted, so use it only after true.
        if (!ParseIntW(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

bool DescParserW::ResolveToDoubles(const DataElement& source, std::vector<double>* out)
{
    std::vector<std::wstring> texts;
    if (!ResolveToStrings(source, &texts))
        return false;
    for (const std::wstring& text : texts) {
        double value = 0.0;
        if (!ParseDoubleW(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

std::wstring DescParserW::ValueToText(const DataElement& value)
{
    if (!value.mIsList)
        return static_cast<const SingleDataElementW&>(value).mText;
    std::wstring text = L"(";
    const auto& elements = static_cast<const ListDataElement&>(value).mElementVector;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += L", ";
        text += ValueToText(*elements[i]);
    }
    return text + L")";
}

bool DescParserW::LooksLiteral(const std::wstring& text)
{
    if (text.empty())
        return false;
    const wchar_t c = text[0];
    // These are the first characters that ResolveValues accepts without a lookup, so keep both
    // tests alike.
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'\'' || c == L'"';
}

std::wstring DescParserW::StripQuotes(const std::wstring& text)
{
    if (text.empty() || (text[0] != L'\'' && text[0] != L'"'))
        return text;
    const wchar_t quote = text[0];
    std::wstring out;
    // Drops each quote of the opening kind unless another stands right before it, so a doubled
    // quote leaves one: 'it''s' becomes it's. The other kind of quote is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != quote || (i > 0 && text[i - 1] == quote))
            out += text[i];
    }
    return out;
}

} // namespace Engine
