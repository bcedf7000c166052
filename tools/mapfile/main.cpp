// Writes a program's linker map in the form the crash reporter reads: one public-symbol line per
// function or object, " SSSS:OOOOOOOO       name", with the 1-based loadable segment and the
// offset in it, as the crash report prints its addresses.
// Usage: brakken-mapfile PROGRAM MAPFILE
#include "platform/crash/ElfSymbols.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: brakken-mapfile PROGRAM MAPFILE\n");
        return 2;
    }
    platform::crash::ElfSymbols symbols;
    if (!symbols.Open(argv[1])) {
        std::fprintf(stderr, "brakken-mapfile: %s has no symbol table\n", argv[1]);
        return 1;
    }
    std::vector<std::tuple<unsigned, uint64_t, std::string>> entries;
    symbols.ForEachSymbol([&entries](const char* name, unsigned segment, uint64_t offset) {
        entries.emplace_back(segment, offset, name);
    });
    std::sort(entries.begin(), entries.end());
    std::string text = " Start of the program's symbols\n\n  Address         Publics by Value\n\n";
    char line[64];
    for (const auto& [segment, offset, name] : entries) {
        if (offset > 0xFFFFFFFFull)
            continue; // the report's offsets have eight digits
        std::snprintf(line, sizeof(line), " %04X:%08llX       ", segment, static_cast<unsigned long long>(offset));
        text += line;
        text += name;
        text += " f\n";
    }
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "brakken-mapfile: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "brakken-mapfile: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
