#pragma once
// The reader of description files: it assembles commands (';'-separated, '#' comments, quotes),
// splits each into a tree of values, keeps named values (defines) and converts values on request.
// It knows no command: each goes to HandleCommand of the derived class.
#include "engine/resources/DataElement.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class DescParserW {
public:
    enum { CMDSEP_SEMICOLON = 1 };

    DescParserW();
    virtual ~DescParserW();
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;

    // Stores the text as the error text; false.
    virtual bool ReportError(const std::wstring& text);
    // The value stored under the upper-cased name, or null (not owned by the caller).
    virtual DataElement* FindDefine(const std::wstring& name);
    // Executes one command: element 0 is its name, the others its parameters.
    virtual bool HandleCommand(ListDataElement& command) = 0;

    // Reads and executes a whole file (UTF-16 with a byte-order mark, or 8-bit text); false when
    // it cannot be opened or at the first failing command.
    bool ParseFile(const std::string& fileName);
    bool ParseCommand(const std::wstring& commandText);
    // Splits text from *position (null: the start) into values appended to `into`.
    bool SplitValues(const std::wstring& text, ListDataElement* into, bool insideList, int* position);
    bool ResolveValues(const ListDataElement& source, ListDataElement* into);
    bool ResolveToList(const DataElement& source, ListDataElement* into);
    bool ResolveToString(const DataElement& source, std::wstring* out);
    bool ResolveToStrings(const DataElement& source, std::vector<std::wstring>* out);
    bool ResolveToInts(const DataElement& source, std::vector<int>* out);
    bool ResolveToDoubles(const DataElement& source, std::vector<double>* out);
    std::wstring ValueToText(const DataElement& value);
    static bool LooksLiteral(const std::wstring& text);
    static std::wstring StripQuotes(const std::wstring& text);

    int mCmdSep = CMDSEP_SEMICOLON;
    std::wstring mError;
    int mCurrentLineNum = 0;
    std::wstring mCurrentLine;
    std::map<std::wstring, DataElement*> mDefineMap; // upper-cased names

protected:
    // Stores `value` (owned) under the upper-cased name, deleting an earlier value of that name.
    void SetDefine(const std::wstring& name, DataElement* value);
};

} // namespace Engine
