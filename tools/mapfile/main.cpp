// Writes a program's linker map in the form the crash reporter reads: one public-symbol line per
// function or object, " SSSS:OOOOOOOO       name", with the 1-based loadable segment and the
// offset in it, as the crash report prints its addresses; then, from the debug information, a
// section per source file, "Line numbers for PROGRAM(FILE) segment .text", whose lines hold four
// entries of 20 characters each, "LLLLLL SSSS:OOOOOOOO" (the line and where its code starts).
// Usage: brakken-mapfile PROGRAM MAPFILE
#include "SourceLines.h"
#include "platform/crash/ElfSymbols.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

void AppendLineSections(std::string& text, const char* program, const platform::crash::ElfSymbols& symbols)
{
    char entry[32];
    for (const auto& [file, lines] : ReadSourceLines(program)) {
        std::string row;
        std::string rows;
        for (const SourceLine& line : lines) {
            unsigned segment = 0;
            uint64_t offset = 0;
            if (line.line > 999999 || !symbols.SegmentOf(line.address, segment, offset) || offset > 0xFFFFFFFFull)
                continue;
            std::snprintf(
                entry, sizeof(entry), "%6d %04X:%08llX", line.line, segment, static_cast<unsigned long long>(offset));
            row += entry;
            if (row.size() == 80) {
                rows += row + "\n";
                row.clear();
            }
        }
        // A short last row is filled with blanks: the reader takes rows of exactly 80 characters.
        if (!row.empty())
            rows += row + std::string(80 - row.size(), ' ') + "\n";
        if (!rows.empty())
            text += "\nLine numbers for " + std::string(program) + "(" + file + ") segment .text\n\n" + rows;
    }
}

} // namespace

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
    AppendLineSections(text, argv[1], symbols);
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
