#pragma once
// The program's line table from its debug information: for each source file, where the code of
// each of its lines starts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SourceLine {
    int line = 0;
    uint64_t address = 0; // the program file's address
};

// Source file (a whole path) → its lines in address order, one line per address (the row in
// force there; a run of rows of one line keeps its first); empty without debug information.
std::map<std::string, std::vector<SourceLine>> ReadSourceLines(const char* program);
