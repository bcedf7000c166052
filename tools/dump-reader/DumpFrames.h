#pragma once
// The frames of a crash dump as the library's call-stack record prints them, with what the
// program's debug information adds: the function, "(", its parameters with their types and the
// values the dump's copy of the stack holds ("<bad ptr>" for memory the dump did not keep), ");",
// and under it the source file and line. The program files are read from the places the dump's
// memory map names, so the dump is read where it was written.
#include "library/DumpFile.h"

#include <string>
#include <vector>

// One text per frame, innermost first.
std::vector<std::string> DescribeFrames(const tovak::DumpContents& dump);
