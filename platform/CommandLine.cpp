/*
 * Joins UTF-8 arguments into one 1251 text and keeps it in a single string for the process.
 * SetProcessArguments replaces that string without a lock, and references from ProcessCommandLine
 * see the new text.
 */
#include "platform/CommandLine.h"

#include "platform/CodePage.h"

namespace platform {
namespace {

std::string& StoredCommandLine()
{
    static std::string text;
    return text;
}

} // namespace

std::string BuildCommandLine(const std::vector<std::string>& utf8Arguments)
{
    std::string text;
    for (size_t i = 0; i < utf8Arguments.size(); ++i) {
        std::string argument;
        for (char c : Utf8ToCp1251(utf8Arguments[i]))
            if (c != '"')
                argument += c;
        if (i > 0)
            text += ' ';
        if (argument.empty() || argument.find(' ') != std::string::npos)
            text += '"' + argument + '"';
        else
            text += argument;
    }
    return text;
}

const std::string& ProcessCommandLine() { return StoredCommandLine(); }

void SetProcessArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // A null entry becomes an empty argument, which BuildCommandLine writes as a pair of quotes.
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    StoredCommandLine() = BuildCommandLine(arguments);
}

} // namespace platform
