#pragma once
// C library streams on the program's narrow paths: the file layer's disk fallback opens its
// files here, so the name goes through the same path mapping as every other open.
#include <cstdio>
#include <string>

namespace platform {

// fopen of the mapped path in the given C library mode; null when it cannot be opened.
std::FILE* OpenStdioFile(const std::string& narrowPath, const char* mode);

} // namespace platform
