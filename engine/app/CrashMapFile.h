#pragma once
// Symbol names and source lines for the addresses of a crash report, from a linker map file:
// every "SSSS:OOOOOOOO" (segment, offset) in the report that falls in a known symbol of the same
// segment is replaced by the symbol's name, "+0x" and the distance past its start, and a source
// line when the map has one.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class MapFileSymbols {
public:
    // Reads a map file; false when it cannot be opened.
    bool Load(const std::string& path);
    // Reads map text given in full (lines ended by "\n" or "\r\n").
    void Parse(const std::string& text);
    // Replaces the addresses of `report`; true when anything changed. With a `module`, an
    // address that the report places in another module (a frame line ending in another file
    // name, or the logical address under another "Module: ") is left alone: the map names only
    // its own program's addresses.
    bool Annotate(std::string& report, const std::string& module = std::string()) const;

    size_t SymbolCount() const { return mSymbols.size(); }

    // The table's entries, sorted by key (an equal key after the ones read before it).
    struct Symbol {
        uint64_t key; // segment << 32 | offset
        size_t name; // where the name starts in the map text
        size_t length;
    };
    struct Line {
        uint64_t key;
        std::string file;
        int line;
    };

private:
    std::string mText; // the map, which the symbols' names point into
    std::vector<Symbol> mSymbols;
    std::vector<Line> mLines;
};

// Annotates the report from the first "*.map" file in the current folder, for the program the
// map is named after; nothing happens without one. These read the map once where it lies (mapped,
// not copied), keeping only what the report's own addresses need.
void AnnotateFromMapFile(std::string& report);
// The same from a given map file.
void AnnotateFromMapFile(std::string& report, const std::string& mapPath);

} // namespace Engine
