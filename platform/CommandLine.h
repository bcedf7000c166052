#pragma once
// The process's command line as one text, the way the program's switch parser reads it: the
// program's name first, then the arguments, separated by spaces. The arguments come from argv,
// so the text is rebuilt: an argument holding a space (or nothing) is enclosed in quotes, which
// the parser drops again.
#include <string>
#include <vector>

namespace platform {

// Narrow (1251) text from UTF-8 arguments. Quotes inside an argument cannot be expressed to the
// parser and are dropped.
std::string BuildCommandLine(const std::vector<std::string>& utf8Arguments);

// The process's command line (empty until SetProcessArguments is called by the program's main).
const std::string& ProcessCommandLine();
void SetProcessArguments(int argc, const char* const* argv);

} // namespace platform
